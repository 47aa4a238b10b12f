// Feedback through the real screens: a revive video skipped before its end
// pays nothing, and the panel says so instead of staying silent.
#include <gtest/gtest.h>

#include "support/run_script.h"
#include "support/temp_dir.h"

TEST(FeedbackScenario, ASkippedReviveVideoSaysItPaidNothing) {
    TempDir dir;
    // The local stand-in's video offers its close button after a few seconds;
    // the back key skips it then.
    const ScriptRun r = run_script(dir,
                                   "wait 12\nexpect Fail active\nwait 6\n"
                                   "tap Fail/SaveBtn\nwait 3\nkey Escape\nwait 0.1\n"
                                   "expect Toast text \"Video skipped: no reward\"\n"
                                   "expect Fail active\nexpect Fail/SaveBtn active\n",
                                   "--play endless --ads=local");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto lines = json_lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["revives"], 0);
}
