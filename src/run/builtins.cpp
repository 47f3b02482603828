// The built-in functions that are neither about regular expressions nor
// formatting: builtin (one handler for every B_ code), substr and index.
// Positions and lengths go through plat::toint, so krell shows 16-bit
// values where the 16-bit program did.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "base/diag.h"
#include "base/options.h"
#include "base/platform.h"
#include "front/node.h"
#include "io/streams.h"
#include "run/builtins.h"
#include "run/core.h"
#include "run/handlers.h"
#include "run/hold.h"
#include "run/random.h"
#include "run/run.h"
#include "values/cell.h"

// A length or position as the build's int (16 bits in krell).
static int kintval(size_t n)
{
	return plat::toint((double)n);
}

// length's value: the bytes of a string, or the elements of an array (a
// global one or one passed as a parameter). An array of krell may hold
// more than 32767 elements, and its count is not cut to 16 bits.
double lengthof(Cell *x)
{
	if (x->flags & F_ARRAY)
		return x->tab ? x->tab->count : 0;
	strval(x);
	return kintval(textlen(x));
}

static double mathcall(double (*f)(double), double v, const char *name)
{
	errno = 0;
	return mathresult(f(v), name);
}

static double srandop(Cell *x)
{
	double seed = (x->flags & F_RECORD) ? (double)time(nullptr) : getfval(x);
	int s = plat::toint(seed);
	randseed(s);
	return s;
}

static double atan2op(Cell *x, Node **rest)
{
	if (!*rest) {
		warning("atan2 requires two arguments; returning 1.0");
		return 1;
	}
	Cell *y = evalnode(*rest);
	double u = std::atan2(getfval(x), getfval(y));
	tempfree(y);
	*rest = (*rest)->next;
	return u;
}

// fflush("") (and fflush()) flushes every output stream; a name flushes
// the stream open under it, and one not open is -1.
static double fflushop(Cell *x)
{
	const char *name = getsval(x);
	if (*name == '\0')
		return flushall();
	FILE *fh = openstream(B_FFLUSH, name);
	if (!fh)
		return -1;
	return fflush(fh) == 0 ? 0 : -1;
}

static double systemop(Cell *x)
{
	fflush(stdout);
	return system(getsval(x)) / 256.0;
}

// toupper and tolower change only ASCII letters.
void changecase(unsigned char *p, int code)
{
	for (; *p; p++) {
		if (code == B_TOUPPER && *p >= 'a' && *p <= 'z')
			*p -= 'a' - 'A';
		else if (code == B_TOLOWER && *p >= 'A' && *p <= 'Z')
			*p += 'a' - 'A';
	}
}

// The copy is the result's own string, changed in place.
Cell *caseop(Cell *x, int code)
{
	Cell *y = newtemp();
	setsval(y, getsval(x));
	tempfree(x);
	changecase((unsigned char *)y->str, code);
	return y;
}

Cell *builtin(Node **a, int)
{
	int code = (int)ptoi(a[0]);
	Node *rest = a[1]->next;
	Cell *x = evalnode(a[1]);
	HeldCell held(a[1], x);  // atan2 evaluates its second argument meanwhile
	double u = 0;

	switch (code) {
	case B_LENGTH: u = lengthof(x); break;
	case B_SQRT: u = mathcall(std::sqrt, getfval(x), "sqrt"); break;
	case B_EXP: u = mathcall(std::exp, getfval(x), "exp"); break;
	case B_LOG: u = mathcall(std::log, getfval(x), "log"); break;
	case B_INT: std::modf(getfval(x), &u); break;
	case B_SIN: u = std::sin(getfval(x)); break;
	case B_COS: u = std::cos(getfval(x)); break;
	case B_ATAN2:
		u = atan2op(x, &rest);
		break;
	case B_SYSTEM: u = systemop(x); break;
	case B_RAND: u = (double)(randnext() % randmax()) / randmax(); break;
	case B_SRAND: u = srandop(x); break;
	case B_TOUPPER:
	case B_TOLOWER:
		// Surplus arguments are neither evaluated nor reported here.
		return caseop(x, code);
	case B_FFLUSH: u = fflushop(x); break;
	case B_CLOSE: u = closename(getsval(x)); break;
	default: fatal("illegal function type %d", code);
	}
	tempfree(x);
	Cell *y = newtemp();
	setfval(y, u);
	if (rest) {
		warning("warning: function has too many arguments");
		for (; rest; rest = rest->next)
			tempfree(evalnode(rest));
	}
	return y;
}

// A new temporary holding the n bytes at s.
static Cell *strtemp(const char *s, int n)
{
	char small[256];
	char *p = n < (int)sizeof small ? small : (char *)malloc((size_t)n + 1);
	if (!p)
		fatal("out of memory in substr");
	memcpy(p, s, (size_t)n);
	p[n] = 0;
	Cell *y = newtemp();
	setsval(y, p);
	if (p != small)
		free(p);
	return y;
}

// substr's text, made into a temporary by maketemp.
int substrpiece(Node **a, Cell *x, const char **text)
{
	// The string is read after the other operands ran (substr(s, s = 2)
	// takes "2"); an element deleted meanwhile stays pinned until then.
	Cell *y = evalnode(a[1]);
	HeldCell heldm(a[1], y);   // the length may delete the start's element
	Cell *z = a[2] ? evalnode(a[2]) : nullptr;
	const char *s = strval(x);
	size_t len = textlen(x);
	*text = "";
	if (len == 0) {
		tempfree(y);
		if (z)
			tempfree(z);
		return 0;
	}
	// The arithmetic of the build's int (wrapping at 16 bits in krell).
	int k = kintval(len + 1);
	int m = plat::toint(numval(y));
	if (m <= 0)
		m = 1;
	else if (m > k)
		m = k;
	tempfree(y);
	int n;
	if (z) {
		n = plat::toint(numval(z));
		tempfree(z);
	} else {
		n = plat::toint((double)k - 1);
	}
	if (n < 0)
		n = 0;
	else if (n > plat::toint((double)k - m))
		n = plat::toint((double)k - m);
	if (debuglevel)
		printf("substr: m=%d, n=%d, s=%s\n", m, n, s);
	// Wrapped 16-bit values can point outside s: take nothing then.
	if (m < 1 || n < 0 || (size_t)m - 1 + (size_t)n > len)
		n = 0;
	if (n)
		*text = s + m - 1;
	return n;
}

Cell *substring(Node **a, Cell *(*maketemp)(const char *, int))
{
	Cell *x = evalnode(a[0]);
	HeldCell held(a[0], x);
	const char *p;
	int n = substrpiece(a, x, &p);
	Cell *r = maketemp(p, n);
	tempfree(x);
	return r;
}

Cell *substr(Node **a, int)
{
	return substring(a, strtemp);
}

// index's position of t in s, 0 if none, as the build's int.
int position(Node **a)
{
	// s is taken before t is evaluated: index(x, x = "b") searches the
	// old x.
	Cell *x = evalnode(a[0]);
	HeldCell pin(a[0], x);
	HeldText held(x, mayinterfere(a[1]));
	const char *s = held.s;
	Cell *y = evalnode(a[1]);
	const char *t = strval(y);
	size_t pos = 0;
	if (*s) {
		const char *p = strstr(s, t);
		if (p)
			pos = (size_t)(p - s) + 1;
	}
	tempfree(x);
	tempfree(y);
	return kintval(pos);
}

Cell *strindex(Node **a, int)
{
	Cell *z = newtemp();
	setnum(z, position(a));
	return z;
}
