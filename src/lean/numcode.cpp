// Numeric functions (numcall.cpp) compiled to a short code on doubles, run
// by a loop with a stack of values and a stack of calls: no cell, frame,
// temporary or machine-stack level per call. The code keeps what can be
// seen of the tree's evaluation: the operands are evaluated in the same
// order, a leaf makes itself the active node as evalnum's read does (so a
// fatal error names the line the tree's evaluation would name: only a
// leaf's setting can be the last before one), a call names its function
// and counts and bounds its depth before its arguments are evaluated, and
// ends and short cuts are those of the handlers.
#include <cstdint>
#include <cstdlib>
#include "base/diag.h"
#include "base/options.h"
#include "base/platform.h"
#include "front/node.h"
#include "lean/lean.h"
#include "run/core.h"
#include "run/frames.h"
#include "run/run.h"
#include "values/cell.h"

struct Code;

namespace {

enum : uint8_t {
	O_CONST, O_ARG,                                  // a leaf: push it
	O_ADD, O_SUB, O_MUL, O_DIV, O_MOD, O_POW, O_NEG,  // arithmetic
	O_EQ, O_NE, O_LT, O_LE, O_GT, O_GE, O_NOT,        // 1 or 0
	O_PUSH0, O_PUSH1,
	O_JF, O_JT, O_JMP,                               // jumps: pop and test, or go
	O_ENTER, O_CALL, O_RET,                          // calls
	// A parameter and a constant (p - 1): pushed, the constant active.
	O_PCADD, O_PCSUB, O_PCMUL,
	// Jump unless two values popped compare so (p < q ? ...).
	O_JNEQ, O_JNNE, O_JNLT, O_JNLE, O_JNGT, O_JNGE,
	// Jump unless a parameter compares so with a constant (p < 2 ? ...).
	O_PCJNEQ, O_PCJNNE, O_PCJNLT, O_PCJNLE, O_PCJNGT, O_PCJNGE,
	// A call of one argument, a parameter and a constant (f(p - 1)): ENTER,
	// the argument and CALL in one.
	O_CALLPCADD, O_CALLPCSUB,
};

struct Op {
	uint8_t op;
	int arg;          // ARG and PC...: the parameter; CALL: argument count
	int to;           // jumps: the target
	double v;         // CONST and PC...: the constant
	Node *node;       // CONST, ARG, PC...: the leaf made active; ENTER: the function's name
	Code *callee;     // ENTER, CALL
};

} // namespace

struct Code {
	Cell *f;
	int nparams;
	int depth;        // values on the stack at most, parameters included
	Op *ops;
	int nops, cap;
	Code *next;       // every code of the program
};

namespace {

Code *codes;

// The code of a numeric function: made by newcode, kept in the slot its
// return statement does not use.
Code *codeof(const Cell *f) { return reinterpret_cast<Code *>(f->body->opnd[1]); }
void setcode(Cell *f, Code *c) { f->body->opnd[1] = reinterpret_cast<Node *>(c); }

int emit(Code *c, uint8_t op, int arg = 0)
{
	if (c->nops == c->cap) {
		int cap = c->cap ? 2 * c->cap : 32;
		Op *o = (Op *)realloc(c->ops, sizeof(Op) * (size_t)cap);
		if (o == nullptr)
			fatal("out of space compiling %s", c->f->name);
		c->ops = o;
		c->cap = cap;
	}
	c->ops[c->nops] = {op, arg, 0, 0, nullptr, nullptr};
	return c->nops++;
}

// The stack's height while compiling, and its highest.
struct Height {
	int now, most;
	void push(int n = 1)
	{
		now += n;
		if (now > most)
			most = now;
	}
	void pop(int n = 1) { now -= n; }
};

void compile(Code *c, Node *e, Height &h);

// A parameter on the left and a constant on the right.
bool paramconst(const Node *e)
{
	const Node *l = e->opnd[0], *r = e->opnd[1];
	return l->ncls == N_EXPR && l->kind == ARG && r->ncls == N_VALUE;
}

int emitpc(Code *c, uint8_t op, const Node *e)
{
	int k = emit(c, op, (int)ptoi(e->opnd[0]->opnd[0]));
	c->ops[k].v = leafcell(e->opnd[1])->num;
	c->ops[k].node = e->opnd[1];
	return k;
}

void binary(Code *c, Node *e, uint8_t op, Height &h)
{
	if ((op == O_ADD || op == O_SUB || op == O_MUL) && paramconst(e)) {
		emitpc(c, op == O_ADD ? O_PCADD : op == O_SUB ? O_PCSUB : O_PCMUL, e);
		h.push();
		return;
	}
	compile(c, e->opnd[0], h);
	compile(c, e->opnd[1], h);
	emit(c, op);
	h.pop();
}

// A jump taken unless the condition holds; returns it, for its target.
int jumpunless(Code *c, Node *e, Height &h)
{
	int k;
	switch (e->kind) {
	case EQ: k = 0; break;
	case NE: k = 1; break;
	case LT: k = 2; break;
	case LE: k = 3; break;
	case GT: k = 4; break;
	case GE: k = 5; break;
	default:
		compile(c, e, h);
		h.pop();
		return emit(c, O_JF);
	}
	if (paramconst(e))
		return emitpc(c, (uint8_t)(O_PCJNEQ + k), e);
	compile(c, e->opnd[0], h);
	compile(c, e->opnd[1], h);
	h.pop(2);
	return emit(c, (uint8_t)(O_JNEQ + k));
}

// a && b, a || b: the second is not evaluated once the first decides.
void emitlogical(Code *c, Node *e, bool isand, Height &h)
{
	int j1, j2;
	if (isand) {
		j1 = jumpunless(c, e->opnd[0], h);
		j2 = jumpunless(c, e->opnd[1], h);
	} else {
		compile(c, e->opnd[0], h);
		j1 = emit(c, O_JT);
		h.pop();
		compile(c, e->opnd[1], h);
		j2 = emit(c, O_JT);
		h.pop();
	}
	emit(c, isand ? O_PUSH1 : O_PUSH0);
	int j3 = emit(c, O_JMP);
	c->ops[j1].to = c->ops[j2].to = emit(c, isand ? O_PUSH0 : O_PUSH1);
	c->ops[j3].to = c->nops;
	h.push();
}

void condexpr(Code *c, Node *e, Height &h)
{
	int jf = jumpunless(c, e->opnd[0], h);
	compile(c, e->opnd[1], h);
	int jend = emit(c, O_JMP);
	h.pop();
	c->ops[jf].to = c->nops;
	compile(c, e->opnd[2], h);
	c->ops[jend].to = c->nops;
}

void call(Code *c, Node *e, Height &h)
{
	Code *callee = codeof(leafcell(e->opnd[0]));
	Node *a = e->opnd[1];
	if (a != nullptr && a->next == nullptr && (a->kind == ADD || a->kind == MINUS)
	    && a->ncls == N_EXPR && paramconst(a)) {
		// The argument's leaves would be active only until the callee's
		// first operation makes its own so.
		int k = emitpc(c, a->kind == ADD ? O_CALLPCADD : O_CALLPCSUB, a);
		c->ops[k].node = e->opnd[0];
		c->ops[k].callee = callee;
		h.push();
		return;
	}
	int enter = emit(c, O_ENTER);
	c->ops[enter].node = e->opnd[0];
	c->ops[enter].callee = callee;
	int n = 0;
	for (Node *q = e->opnd[1]; q; q = q->next, n++)
		compile(c, q, h);
	int k = emit(c, O_CALL, n);
	c->ops[k].callee = callee;
	h.pop(n);
	h.push();
}

void compile(Code *c, Node *e, Height &h)
{
	if (e->ncls == N_VALUE) {
		int k = emit(c, O_CONST);
		c->ops[k].v = leafcell(e)->num;
		c->ops[k].node = e;
		h.push();
		return;
	}
	switch (e->kind) {
	case ARG: {
		int k = emit(c, O_ARG, (int)ptoi(e->opnd[0]));
		c->ops[k].node = e;
		h.push();
		return;
	}
	case ADD: binary(c, e, O_ADD, h); return;
	case MINUS: binary(c, e, O_SUB, h); return;
	case MULT: binary(c, e, O_MUL, h); return;
	case DIVIDE: binary(c, e, O_DIV, h); return;
	case MOD: binary(c, e, O_MOD, h); return;
	case POWER: binary(c, e, O_POW, h); return;
	case EQ: binary(c, e, O_EQ, h); return;
	case NE: binary(c, e, O_NE, h); return;
	case LT: binary(c, e, O_LT, h); return;
	case LE: binary(c, e, O_LE, h); return;
	case GT: binary(c, e, O_GT, h); return;
	case GE: binary(c, e, O_GE, h); return;
	case UMINUS: compile(c, e->opnd[0], h); emit(c, O_NEG); return;
	case UPLUS: compile(c, e->opnd[0], h); return;   // already a number
	case NOT: compile(c, e->opnd[0], h); emit(c, O_NOT); return;
	case AND: emitlogical(c, e, true, h); return;
	case BOR: emitlogical(c, e, false, h); return;
	case CONDEXPR: condexpr(c, e, h); return;
	case CALL: call(c, e, h); return;
	}
	fatal("can't happen: node %d in a numeric function", e->kind);
}

// The stacks of a run: values (the parameters of each call, then what
// its expression has pushed) and calls. Both grow; both are reached by
// index.
double *values;
int valuecap;
struct Return {
	const Code *code;
	const Op *pc;
	int base;     // the caller's parameters
};
Return *returns;
int returncap;

[[gnu::noinline]] void growvalues(int need)
{
	int cap = need > 2 * valuecap ? need : 2 * valuecap;
	double *v = (double *)realloc(values, sizeof(double) * (size_t)cap);
	if (v == nullptr)
		fatal("out of space for the values of numeric functions");
	values = v;
	valuecap = cap;
}

inline void room(int need)
{
	if (need > valuecap) [[unlikely]]
		growvalues(need);
}

[[gnu::noinline]] void growreturns()
{
	int cap = returncap ? 2 * returncap : smallstacks ? 1 : 256;
	Return *r = (Return *)realloc(returns, sizeof(Return) * (size_t)cap);
	if (r == nullptr)
		fatal("out of space for the calls of numeric functions");
	returns = r;
	returncap = cap;
}

inline void pushreturn(int depth, const Code *c, const Op *pc, int base)
{
	if (depth >= returncap) [[unlikely]]
		growreturns();
	returns[depth] = {c, pc, base};
}

inline double truth(bool t) { return t ? 1.0 : 0.0; }

// The code of c with its parameters at values[base...]; the value it
// returns. Calls within go on the stack of returns, not the machine's.
// Each operation jumps straight to the next one's (labels as values).
double run(const Code *c, int base)
{
	static const void *const at[] = {
		&&CONST, &&ARG, &&ADD, &&SUB, &&MUL, &&DIV, &&MOD, &&POW, &&NEG,
		&&EQ, &&NE, &&LT, &&LE, &&GT, &&GE, &&NOT, &&PUSH0, &&PUSH1,
		&&JF, &&JT, &&JMP, &&ENTER, &&CALL, &&RET,
		&&PCADD, &&PCSUB, &&PCMUL,
		&&JNEQ, &&JNNE, &&JNLT, &&JNLE, &&JNGT, &&JNGE,
		&&PCJNEQ, &&PCJNNE, &&PCJNLT, &&PCJNLE, &&PCJNGT, &&PCJNGE,
		&&CALLPCADD, &&CALLPCSUB,
	};
	const Op *pc = c->ops;
	double *bp = values + base;            // the parameters
	double *sp = bp + c->nparams;          // the next free value
	int depth = 0;                         // calls within this run
#define DISPATCH() do { countstep(); goto *at[pc->op]; } while (0)
#define NEXT() do { pc++; DISPATCH(); } while (0)
#define GOTO(k) do { pc = c->ops + (k); DISPATCH(); } while (0)
#define BINARY(expr) do { sp--; double l = sp[-1], r = sp[0]; (void)l; (void)r; sp[-1] = (expr); NEXT(); } while (0)
#define JUMPUNLESS(K) do { sp -= 2; if (!relation(K, ordernum(sp[0], sp[1]))) GOTO(pc->to); NEXT(); } while (0)
#define PCJUMPUNLESS(K) do { activenode = pc->node; if (!relation(K, ordernum(bp[pc->arg], pc->v))) GOTO(pc->to); NEXT(); } while (0)
	DISPATCH();
CONST:
	activenode = pc->node;
	*sp++ = pc->v;
	NEXT();
ARG:
	activenode = pc->node;
	*sp++ = bp[pc->arg];
	NEXT();
ADD: BINARY(applyop(ADD, l, r));
SUB: BINARY(applyop(MINUS, l, r));
MUL: BINARY(applyop(MULT, l, r));
DIV: BINARY(applyop(DIVIDE, l, r));
MOD: BINARY(applyop(MOD, l, r));
POW: BINARY(applyop(POWER, l, r));
NEG:
	sp[-1] = -sp[-1];
	NEXT();
EQ: BINARY(truth(relation(EQ, ordernum(l, r))));
NE: BINARY(truth(relation(NE, ordernum(l, r))));
LT: BINARY(truth(relation(LT, ordernum(l, r))));
LE: BINARY(truth(relation(LE, ordernum(l, r))));
GT: BINARY(truth(relation(GT, ordernum(l, r))));
GE: BINARY(truth(relation(GE, ordernum(l, r))));
NOT:
	sp[-1] = truth(sp[-1] == 0);
	NEXT();
PUSH0:
	*sp++ = 0;
	NEXT();
PUSH1:
	*sp++ = 1;
	NEXT();
JF:
	if (*--sp == 0)
		GOTO(pc->to);
	NEXT();
JT:
	if (*--sp != 0)
		GOTO(pc->to);
	NEXT();
JMP:
	GOTO(pc->to);
ENTER:
	activenode = pc->node;
	depthroom(pc->callee->f->name);
	calldepth++;
	NEXT();
CALLPCADD:
	*sp++ = bp[pc->arg] + pc->v;
	goto CALLPC;
CALLPCSUB:
	*sp++ = bp[pc->arg] - pc->v;
CALLPC:
	activenode = pc->node;
	depthroom(pc->callee->f->name);
	calldepth++;
	goto CALL1;
CALL:
CALL1: {
	const Code *callee = pc->callee;
	int nb = (int)(sp - values) - (pc->op == O_CALL ? pc->arg : 1);
	pushreturn(depth++, c, pc + 1, (int)(bp - values));
	room(nb + callee->depth);
	bp = values + nb;
	sp = bp + callee->nparams;
	c = callee;
	pc = c->ops;
	DISPATCH();
}
RET: {
	double r = sp[-1];
	if (depth == 0)
		return r;
	calldepth--;
	sp = bp;
	*sp++ = r;
	const Return &back = returns[--depth];
	c = back.code;
	pc = back.pc;
	bp = values + back.base;
	DISPATCH();
}
PCADD:
	activenode = pc->node;
	*sp++ = bp[pc->arg] + pc->v;
	NEXT();
PCSUB:
	activenode = pc->node;
	*sp++ = bp[pc->arg] - pc->v;
	NEXT();
PCMUL:
	activenode = pc->node;
	*sp++ = bp[pc->arg] * pc->v;
	NEXT();
JNEQ: JUMPUNLESS(EQ);
JNNE: JUMPUNLESS(NE);
JNLT: JUMPUNLESS(LT);
JNLE: JUMPUNLESS(LE);
JNGT: JUMPUNLESS(GT);
JNGE: JUMPUNLESS(GE);
PCJNEQ: PCJUMPUNLESS(EQ);
PCJNNE: PCJUMPUNLESS(NE);
PCJNLT: PCJUMPUNLESS(LT);
PCJNLE: PCJUMPUNLESS(LE);
PCJNGT: PCJUMPUNLESS(GT);
PCJNGE: PCJUMPUNLESS(GE);
#undef DISPATCH
#undef NEXT
#undef GOTO
#undef BINARY
#undef JUMPUNLESS
#undef PCJUMPUNLESS
}

} // namespace

void newcode(Cell *f)
{
	Code *c = (Code *)calloc(1, sizeof(Code));
	if (c == nullptr)
		fatal("out of space compiling %s", f->name);
	c->f = f;
	c->nparams = plat::toint(f->num);
	c->next = codes;
	codes = c;
	setcode(f, c);
}

void compilecode(Cell *f)
{
	Code *c = codeof(f);
	Height h = {c->nparams, c->nparams};
	compile(c, f->body->opnd[0], h);
	emit(c, O_RET);
	// A jump to the end is the end.
	for (int i = 0; i < c->nops; i++)
		if (c->ops[i].op == O_JMP && c->ops[c->ops[i].to].op == O_RET)
			c->ops[i].op = O_RET;
	c->depth = h.most;
}

double callnumeric(Node *n)
{
	countstep();
	Cell *f = leancallee(n);
	DepthGuard depth;
	const Code *c = codeof(f);
	double params[NUMARGS];
	int i = 0;
	for (Node *q = n->opnd[1]; q; q = q->next)
		params[i++] = evalnum(q);
	// No run is in progress: the code never leaves for the evaluators, so
	// one started by an argument above has ended.
	room(c->depth);
	for (int k = 0; k < i; k++)
		values[k] = params[k];
	return run(c, 0);
}

void freecode()
{
	while (codes) {
		Code *c = codes;
		codes = c->next;
		free(c->ops);
		free(c);
	}
	free(values);
	values = nullptr;
	valuecap = 0;
	free(returns);
	returns = nullptr;
	returncap = 0;
}
