// Every test starts from a fresh interpreter, whatever order they run in.
#include <gtest/gtest.h>
#include "fresh.h"

namespace {

struct Fresh : testing::EmptyTestEventListener {
	void OnTestStart(const testing::TestInfo &) override { freshstate(); }
};

const bool installed = (testing::UnitTest::GetInstance()->listeners().Append(new Fresh), true);

} // namespace
