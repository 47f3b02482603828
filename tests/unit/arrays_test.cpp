// Element lifetime and argument copies: a pinned element must outlive the
// deletion of its array (a handler is still reading it), and an argument
// copy must own its text and drop the marks of constants and fields.
#include <gtest/gtest.h>
#include <cstring>
#include "run/arrays.h"
#include "run/frames.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

Cell *newarray()
{
	Cell *ap = (Cell *)calloc(1, sizeof(Cell));
	ap->kind = K_CELL;
	ap->subkind = S_VAR;
	ap->flags = F_NUM | F_STR | F_NOFREE;
	settext(ap, const_cast<char *>(""), 0);
	makearray(ap);
	return ap;
}

void droparray(Cell *ap)
{
	freetable(ap);
	free(ap);
}

TEST(Arrays, MakearrayDropsTheValueAndStartsEmpty)
{
	Cell *ap = newarray();
	EXPECT_EQ(ap->flags, F_ARRAY);
	EXPECT_EQ(ap->tab->size, NSYMTAB);
	EXPECT_EQ(ap->tab->count, 0);
	droparray(ap);
}

TEST(Arrays, PinnedElementSurvivesClearingItsArray)
{
	Cell *ap = newarray();
	Cell *e = setsymtab("k", "value", 0, F_STR, ap->tab);
	setsymtab("other", "x", 0, F_STR, ap->tab);
	pincell(e);
	cleararray(ap);
	EXPECT_EQ(ap->tab->count, 0);
	EXPECT_EQ(findsym("k", ap->tab), nullptr);
	// Still readable while pinned (ASan reports a read after free).
	EXPECT_STREQ(e->str, "value");
	EXPECT_STREQ(e->name, "k");
	unpincell(e);
	// The last unpin freed it; a new element of the same name is a new cell.
	Cell *again = setsymtab("k", "new", 0, F_STR, ap->tab);
	EXPECT_STREQ(again->str, "new");
	droparray(ap);
}

TEST(Arrays, NestedPinsFreeOnlyAtTheLast)
{
	Cell *ap = newarray();
	Cell *e = setsymtab("k", "v", 0, F_STR, ap->tab);
	pincell(e);
	pincell(e);
	cleararray(ap);
	unpincell(e);
	EXPECT_STREQ(e->str, "v");   // one pin left
	unpincell(e);
	unpincell(e);                // not pinned: ignored
	droparray(ap);
}

TEST(Arrays, UnpinnedElementsOfAClearedArrayAreFreed)
{
	Cell *ap = newarray();
	Cell *held = setsymtab("held", "h", 0, F_STR, ap->tab);
	for (int i = 0; i < 300; i++)
		setsymtab(std::to_string(i).c_str(), "x", 0, F_STR, ap->tab);
	pincell(held);
	cleararray(ap);
	EXPECT_EQ(ap->tab->count, 0);
	EXPECT_EQ(ap->tab->size, NSYMTAB);
	EXPECT_STREQ(held->str, "h");
	droparray(ap);
	unpincell(held);
}

// A parameter's copy has its argument's value, owns its text (changing it
// leaves the argument alone), and is neither a constant nor a field.
TEST(Arrays, CopyargOwnsItsTextAndDropsMarks)
{
	struct Case { int flags; const char *str; bool hasstr; };
	const Case cases[] = {
		{F_STR | F_NUM | F_NOFREE | F_CONST, "12", true},
		{F_STR | F_NOFREE | F_FIELD, "field", true},
		{F_STR | F_NOFREE | F_RECORD, "a b", true},
		{F_NUM, "stale", false},
	};
	for (const auto &c : cases) {
		Cell src{};
		src.kind = K_CELL;
		src.subkind = S_CONST;
		src.name = const_cast<char *>("src");
		settext(&src, const_cast<char *>(c.str));
		src.num = 12;
		src.flags = c.flags;
		Cell *x = copyarg(&src);
		EXPECT_EQ(x->subkind, S_COPY);
		EXPECT_EQ(x->name, src.name);
		EXPECT_EQ(x->num, 12);
		EXPECT_EQ(x->flags & (F_STR | F_NUM), c.flags & (F_STR | F_NUM));
		EXPECT_FALSE(x->flags & (F_CONST | F_FIELD | F_RECORD));
		if (c.hasstr) {
			EXPECT_STREQ(getsval(x), c.str);
			setsval(x, "changed");
			EXPECT_STREQ(src.str, c.str);
		} else {
			EXPECT_EQ(getfval(x), 12);
		}
		x->subkind = S_TEMP;
		freetemp(x);
	}
}

} // namespace
