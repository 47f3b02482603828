// Everything the subsystems share, for files that use several of them.
#pragma once
#include "main/platform.h"
#include "main/diag.h"
#include "main/growbuf.h"
#include "main/startup.h"
#include "values/cell.h"
#include "front/node.h"
#include "front/lex.h"
#include "front/parse.h"
#include "records/records.h"
#include "regex/regex.h"
#include "run/run.h"
