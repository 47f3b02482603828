// The unit tests' entry. With --gtest_brief=1, as make test runs them, the
// output is each failure with its messages and one total that says what it
// counts ("unit tests of krell32: N passed, N failed"); without it,
// GoogleTest's own report.
#include <gtest/gtest.h>
#include <cstdio>
#include "base/platform.h"

namespace {

struct Terse : testing::EmptyTestEventListener {
	void OnTestEnd(const testing::TestInfo &t) override
	{
		const testing::TestResult *r = t.result();
		if (!r->Failed())
			return;
		printf("FAIL %s.%s\n", t.test_suite_name(), t.name());
		for (int i = 0; i < r->total_part_count(); i++) {
			const testing::TestPartResult &p = r->GetTestPartResult(i);
			if (p.failed())
				printf("%s:%d: %s\n", p.file_name() ? p.file_name() : "?", p.line_number(),
				       p.message());
		}
	}
	void OnTestProgramEnd(const testing::UnitTest &u) override
	{
		printf("unit tests of %s: %d passed, %d failed", plat::is16 ? "krell" : "krell32",
		       u.successful_test_count(), u.failed_test_count());
		if (u.skipped_test_count() > 0)
			printf(", %d skipped", u.skipped_test_count());
		if (u.failed_test_count() > 0 && GTEST_FLAG_GET(shuffle))
			printf(" (in the order of --gtest_random_seed=%d)", u.random_seed());
		printf("\n");
		fflush(stdout);
	}
};

} // namespace

int main(int argc, char **argv)
{
	testing::InitGoogleTest(&argc, argv);
	if (GTEST_FLAG_GET(brief)) {
		testing::TestEventListeners &l = testing::UnitTest::GetInstance()->listeners();
		delete l.Release(l.default_result_printer());
		l.Append(new Terse);
	}
	return RUN_ALL_TESTS();
}
