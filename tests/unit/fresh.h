// A fresh interpreter: the state as at start-up (resetstate), then the
// start-up steps every test relies on (the global table with the built-in
// variables, the record and its fields). Every test starts from one
// (fresh.cpp), so no test depends on what ran before it.
#pragma once
#include "main/startup.h"
#include "records/records.h"
#include "values/cell.h"

inline void freshstate()
{
	resetstate();
	globaltab = makesymtab(NSYMTAB);
	setuprecord(recordsize);
	setbuiltins();
	phase = 0;
}
