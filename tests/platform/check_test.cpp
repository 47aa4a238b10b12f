// Programming-error checks: fatal in tests and the sanitizer build, counted
// and survivable where a test builds a broken scene on purpose.
#include <gtest/gtest.h>

#include "platform/check.h"
#include "platform/log.h"

namespace {

TEST(Checks, AFailedCheckStopsATestProgramUnlessItIsExpected) {
    ASSERT_TRUE(zel::checks_fatal()) << "the test programs make every check fatal";
    EXPECT_DEATH(ZEL_CHECK(1 + 1 == 3, "arithmetic"), "check failed: arithmetic \\(tests/platform/check_test.cpp:");

    zel::log::Capture log;
    zel::ExpectCheckFailures outer;
    {
        zel::ExpectCheckFailures inner;
        ZEL_CHECK(false, "first");
        ZEL_CHECK(true, "never");
        EXPECT_EQ(inner.count(), 1);
    }
    ZEL_CHECK(false, "second");
    EXPECT_EQ(outer.count(), 2);
    EXPECT_TRUE(log.contains("check failed: first"));
    EXPECT_FALSE(log.contains("never"));
}

TEST(Checks, AReleaseGameLogsAFailedCheckAndGoesOn) {
    zel::set_checks_fatal(false);
    zel::log::Capture log;
    ZEL_CHECK(false, "a misbuilt prefab");
    zel::set_checks_fatal(true);
    EXPECT_EQ(log.count(zel::log::Level::Error), 1);
}

}  // namespace
