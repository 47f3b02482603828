// The syntax-tree helpers and tables: token names and the helpers whose checks the grammar relies on.
#include "base/diag.h"
#include "front/lex.h"
#include "front/node.h"
#include "front_fixture.h"
#include "values/cell.h"

// Names cover FIRSTTOKEN through LASTTOKEN and UPLUS. Numbers without a name, including 0, 59 and
// 351, come back as "token N".
TEST(Node, TokenNames)
{
	EXPECT_STREQ(tokenname(FIRSTTOKEN), "FIRSTTOKEN");
	EXPECT_STREQ(tokenname(NL), "NL");
	EXPECT_STREQ(tokenname(ASGNOP), "ASGNOP");
	EXPECT_STREQ(tokenname(INDIRECT), "INDIRECT");
	EXPECT_STREQ(tokenname(LASTTOKEN), "LASTTOKEN");
	EXPECT_STREQ(tokenname(59), "token 59");
	EXPECT_STREQ(tokenname(UPLUS), "UPLUS");
	EXPECT_STREQ(tokenname(351), "token 351");
	EXPECT_STREQ(tokenname(0), "token 0");
}

TEST(Node, TruthTestWrapsOnlyNonBooleans)
{
	frontsetup("");
	Node *x = valnode(setsymtab("ttx", "", 0, F_NUM | F_STR, globaltab), S_VAR);
	// A plain value is wrapped as NE(x, nullvalnode), so the condition tests it against the null
	// value.
	Node *t = truthtest(x);
	EXPECT_EQ(t->kind, NE);
	EXPECT_EQ(t->ncls, N_EXPR);
	EXPECT_EQ(t->opnd[0], x);
	EXPECT_EQ(t->opnd[1], nullvalnode);
	// Logical and comparison nodes already yield a truth value, so truthtest returns them
	// unchanged.
	for (int k : { AND, BOR, NOT, EQ, NE, LT, LE, GT, GE }) {
		Node *b = mkop2(k, x, x);
		EXPECT_EQ(truthtest(b), b) << tokenname(k);
	}
	// A MATCH built with mkop3 is not in that set and is wrapped like a plain value.
	Node *m = mkop3(MATCH, itonp(0), x, nullptr);
	EXPECT_EQ(truthtest(m)->kind, NE);
}

TEST(Node, LinkListStopsAfterASyntaxError)
{
	frontsetup("");
	Node *a = mkstat1(BREAK, nullptr), *b = mkstat1(NEXT, nullptr), *c = mkstat1(EXIT, nullptr);
	// With one side null, linklist returns the other side. Otherwise it returns the head with the
	// second list appended.
	EXPECT_EQ(linklist(nullptr, b), b);
	EXPECT_EQ(linklist(a, nullptr), a);
	EXPECT_EQ(linklist(a, b), a);
	EXPECT_EQ(a->next, b);
	// With errorflag at 2, linklist returns the head without appending, so b's next stays null.
	errorflag = 2;
	EXPECT_EQ(linklist(a, c), a);
	EXPECT_EQ(b->next, nullptr);
	errorflag = 0;
}

// Lists grown in turns (an outer list around inner ones, more of them than
// the remembered ends) keep every item, in order, each exactly once.
TEST(Node, LinkListInTurnsKeepsEveryItemInOrder)
{
	frontsetup("");
	// Each of the 20 lists gets its items in rotation, 50 each, valued l*1000+i. A two-node inner
	// list and then an EXIT are appended to list 0 and must follow its items.
	const int nlists = 20, nitems = 50;
	Node *heads[nlists] = {};
	for (int i = 0; i < nitems; i++)
		for (int l = 0; l < nlists; l++) {
			Node *x = mkstat1(BREAK, itonp(l * 1000 + i));
			heads[l] = linklist(heads[l], x);
		}
	Node *inner = linklist(mkstat1(NEXT, nullptr), mkstat1(NEXT, nullptr));
	heads[0] = linklist(heads[0], inner);
	heads[0] = linklist(heads[0], mkstat1(EXIT, nullptr));
	for (int l = 0; l < nlists; l++) {
		Node *p = heads[l];
		for (int i = 0; i < nitems; i++, p = p->next)
			ASSERT_EQ(ptoi(p->opnd[0]), l * 1000 + i) << "list " << l;
		if (l == 0) {
			ASSERT_EQ(p, inner);
			p = p->next->next;
			ASSERT_EQ(p->kind, EXIT);
			p = p->next;
		}
		EXPECT_EQ(p, nullptr) << "list " << l;
	}
}

TEST(Node, ArrayNameMakesAnEmptyTable)
{
	frontsetup("");
	Cell *c = setsymtab("anarr", "", 0, F_NUM | F_STR | F_NOFREE, globaltab);
	Node *n = valnode(c, S_VAR);
	// The first call turns the cell into an empty array. A second call keeps the same table. An
	// ARG node passes through unchanged.
	EXPECT_EQ(arrayname(n), n);
	EXPECT_EQ(c->flags, F_ARRAY);
	ASSERT_NE(c->tab, nullptr);
	EXPECT_EQ(c->tab->count, 0);
	Symtab *tab = c->tab;
	arrayname(n);
	EXPECT_EQ(c->tab, tab);
	Node *argnode = mkop1(ARG, itonp(0));
	EXPECT_EQ(arrayname(argnode), argnode);
}

TEST(Node, RecordNodeIsNewEachTime)
{
	frontsetup("");
	// Each call builds a separate INDIRECT node over zerocell, so trees never share the record
	// node.
	Node *a = recordnode(), *b = recordnode();
	EXPECT_NE(a, b);
	EXPECT_EQ(a->kind, INDIRECT);
	EXPECT_EQ(a->ncls, N_EXPR);
	EXPECT_EQ(leafcell(a->opnd[0]), zerocell);
}

TEST(Node, NodesRecordTheSourceLine)
{
	frontsetup("a\nb\nc");
	while (srcline < 3)
		lexgetc();
	EXPECT_EQ(mkop1(NOT, nullptr)->nodeline, 3);
}
