// Call frames of user-defined functions (funcs.cpp). The stack moves when
// it grows, so a frame is always reached by index: framestack[fp].
#pragma once

struct Cell;

constexpr int MAXARGS = 50;   // arguments plus parameters of one call

struct Frame {
	int nargs;      // parameters in the definition
	Cell *callee;
	int params;     // index of parameter 0 in the parameter stack
	Cell *result;   // the return value, a temporary
};
extern Frame *framestack;
extern int fp;                // the current frame; 0 is the main program

// Where return stores its value: the current call's result cell.
inline Cell *frameresult() { return framestack[fp].result; }
inline void setframeresult(Cell *c) { framestack[fp].result = c; }
// An argument passed by value: a temporary of subkind S_COPY owning a copy
// of the string, with the source's flags less F_NOFREE, F_CONST and the
// field marks.
Cell *copyarg(Cell *x);
// No call in progress (start of a run).
void resetframes();

// Calls nested on the machine stack now. A runaway recursion must end with
// a message naming the function before the stack runs out: a level costs
// about 0.4 to 1 KB of stack (1.5 KB and more under the sanitizers), so
// 100000 levels stay well inside the interpreter's stack in every build.
constexpr int MAXDEPTH = 100000;
extern int calldepth;

// Room for one more call of the function named s, or a fatal error.
[[noreturn]] void calledtoodeep(const char *s);
inline void depthroom(const char *s)
{
	if (calldepth >= MAXDEPTH) [[unlikely]]
		calledtoodeep(s);
}

struct DepthGuard {
	DepthGuard() { calldepth++; }
	~DepthGuard() { calldepth--; }
};
