// resetstate: the one list of the interpreter's state, subsystem by
// subsystem, each put back to its start-up value. What is not listed here
// holds no value a program can see: scratch buffers kept for their size
// (the lexer's token and literal buffers, the regular-expression parser's
// and follow-set builder's work arrays, the position marks, sub/gsub's and
// split's buffers, getline's spare buffer, tokenname's text), and caches
// keyed by their input (recycled symbol cells, the temporaries pool, the
// last conversion format's class).
#include "base/diag.h"
#include "front/node.h"
#include "front/parse.h"
#include "io/streams.h"
#include "lean/lean.h"
#include "main/startup.h"
#include "records/records.h"
#include "regex/regex.h"
#include "run/arrays.h"
#include "run/frames.h"
#include "run/random.h"
#include "run/run.h"
#include "values/cell.h"

void resetstate()
{
	// Run: open streams closed (output pipes wait for their commands),
	// no call, no pinned element, ranges closed, no numeric function
	// being sought, the generator restarted.
	initstreams();
	resetexec();
	resetframes();
	resetpins();
	resetnames();
	resetranges();
	resetformat();
	resetnumeric();
	resetrandom();
	// Regular expressions: the run-time cache, the tree's automata, the
	// last match.
	resetregex();
	// Records and fields: input operands, the record and field buffers,
	// the field cells, the -mf and -mr sizes.
	resetrecords();
	// Values: globaltab with every variable, array and function, ARGV,
	// ENVIRON and the built-in variables' cells.
	resetvalues();
	// Front end: the tree, the parser's and the lexer's state (source
	// line, bracket counters, context ring).
	freetree();
	parsereset();
	// Diagnostics, then the options and the program-text reader.
	resetdiag();
	resetstartup();
}
