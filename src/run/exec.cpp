// The tree walker: evalnode dispatches a node to its handler and moves down
// statement lists. Handlers hand cells upward; a temporary is released by
// whoever ends up holding it (tempfree), table and static cells never are.
// Evaluation recurses on the machine stack, so its depth is bounded here.
#include <pthread.h>
#include <sys/resource.h>
#include <cstdlib>
#include <exception>
#include "base/diag.h"
#include "front/node.h"
#include "io/streams.h"
#include "run/core.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

static Cell truecellobj = {K_BOOL, S_TRUE, F_NUM, 0, nullptr, {nullptr}, 1.0, nullptr};
static Cell falsecellobj = {K_BOOL, S_FALSE, F_NUM, 0, nullptr, {nullptr}, 0.0, nullptr};
static Cell jumpcells[5] = {
	{K_JUMP, S_BREAK, F_NUM, 0, nullptr, {nullptr}, 0.0, nullptr},
	{K_JUMP, S_CONT, F_NUM, 0, nullptr, {nullptr}, 0.0, nullptr},
	{K_JUMP, S_NEXT, F_NUM, 0, nullptr, {nullptr}, 0.0, nullptr},
	{K_JUMP, S_NEXTFILE, F_NUM, 0, nullptr, {nullptr}, 0.0, nullptr},
	{K_JUMP, S_RET, F_NUM, 0, nullptr, {nullptr}, 0.0, nullptr},
};

Cell *truecell = &truecellobj, *falsecell = &falsecellobj;
Cell *breakjump = &jumpcells[0], *continuejump = &jumpcells[1], *nextjump = &jumpcells[2],
     *nextfilejump = &jumpcells[3], *returnjump = &jumpcells[4];
Node *activenode;

char *stacklimit;

void toodeep()
{
	fatal("evaluation nested too deeply");
}

[[noreturn]] static void illegalstatement()
{
	fatal("illegal statement");
}

Cell *nop(Node **, int)
{
	return nullptr;
}

#ifdef KRELL_FUZZ
void (*stephook)();
#endif

// A statement x++ or x-- runs as ++x or --x: nobody reads the old value,
// so no temporary need hold it. Tracing shows that temporary, so not then.
static inline int statementkind(const Node *n)
{
	int k = n->kind;
	if (n->ncls != N_STAT || (k != POSTINCR && k != POSTDECR) || !leanmode)
		return k;
	return k == POSTINCR ? PREINCR : PREDECR;
}

void freshleaf(Cell *x)
{
	lazyrecord(x);
}

// One node's own value: its handler's result, or a bare value's cell.
static inline Cell *evalone(Node *n, int kind)
{
	Cell *x;
	if (n->kind == 0) {
		// A bare value used as a statement ({ x }): it yields its cell.
		x = leafcell(n);
	} else {
		// The kinds strictly between FIRSTTOKEN and LASTTOKEN.
		if ((unsigned)(n->kind - PROGRAM) > (unsigned)(LASTTOKEN - 1 - PROGRAM))
			illegalstatement();
		Handler h = handlertab[n->kind - FIRSTTOKEN];
		if (h == nop)
			illegalstatement();
		x = h(n->opnd, kind);
	}
	lazyrecord(x);
	return x;
}

// A node's own value by its kind's handler: every node's evaluator until
// leanforms gives it a leaner one, and for good when tracing.
Cell *evalgeneral(Node *n)
{
	checkstack();
	activenode = n;
	return evalone(n, statementkind(n));
}

double numgeneral(Node *n)
{
	Cell *x = evalnode(n);
	double v = numval(x);
	tempfree(x);
	return v;
}

[[gnu::noinline]] static Cell *evalstatements(Node *n)
{
	return statements(n);
}

Cell *dispatch(Node *n)
{
	countstep();
	if (n == nullptr)
		return truecell;
	if (n->ncls == N_EXPR)
		return n->eval(n);
	return evalstatements(n);
}

// The program runs on a thread of its own whose stack is large (address
// space only: pages are committed as they are touched), so that programs
// nested as deeply as the grammar allows still run; evalnode stops an eighth
// short of the end, which leaves room for the handlers between its checks.
size_t runstacksize = (size_t)256 << 20;

static void setstacklimit(size_t budget)
{
	stacklimit = stacknow() - budget;
}

struct RunJob {
	Node *root;
	std::exception_ptr err;
};

static void runbody(Node *root)
{
	Cell *x = evalnode(root);
	tempfree(x);
	closeallstreams();
}

static void *runthread(void *p)
{
	RunJob *job = static_cast<RunJob *>(p);
	try {
		setstacklimit(runstacksize - runstacksize / 8);
		runbody(job->root);
	} catch (...) {
		job->err = std::current_exception();
	}
	return nullptr;
}

// Without a thread the program runs on the process stack, of which the
// environment and arguments may take up to a quarter.
static void runhere(Node *root)
{
	struct rlimit rl;
	size_t size = (size_t)8 << 20;
	if (getrlimit(RLIMIT_STACK, &rl) == 0)
		size = rl.rlim_cur == RLIM_INFINITY ? (size_t)64 << 20 : (size_t)rl.rlim_cur;
	setstacklimit(size / 2);
	runbody(root);
}

void runall(Node *root)
{
	pthread_attr_t attr;
	pthread_t tid;
	RunJob job = {root, nullptr};
	leanforms();
	showlean();
	bool threaded = pthread_attr_init(&attr) == 0;
	if (threaded) {
		threaded = pthread_attr_setstacksize(&attr, runstacksize) == 0 &&
			   pthread_create(&tid, &attr, runthread, &job) == 0;
		pthread_attr_destroy(&attr);
	}
	if (!threaded) {
		runhere(root);
		return;
	}
	pthread_join(tid, nullptr);
	stacklimit = nullptr;
	if (job.err)
		std::rethrow_exception(job.err);
}

void resetexec()
{
	activenode = nullptr;
	stacklimit = nullptr;
	runstacksize = (size_t)256 << 20;
}
