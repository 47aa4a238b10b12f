// Records through the real screens: an endless run that beats the best is
// celebrated on the fail panel, the records page counts it, and a run that
// only equals the best is not celebrated.
#include <gtest/gtest.h>

#include "support/run_script.h"
#include "support/temp_dir.h"

namespace {

// With seed 2 these steers make two points before the ball meets a trap
// (about 12 s in).
constexpr const char* kTwoPointRun = "hold Left 1\nwait 1\nhold Right 2\nwait 9\nexpect Fail active\n";
constexpr const char* kArgs = "--play endless --seed 2";

TEST(RecordsScenario, ANewBestIsCelebratedAndTheRecordsPageCountsTheRun) {
    TempDir dir;
    auto r = run_script(dir,
                        std::string(kTwoPointRun) +
                            "expect Fail/NewBest active\n"
                            "expect Fail/NewBest text \"New best!\"\n"
                            "wait 1.5\n"
                            "expect Fail/ScoreTxt text \"2\"\n"
                            "tap Fail/BackBtn\nwait 1\n"
                            "tap RecordsButton\nwait 0.5\n"
                            "expect Records/RunsPlayed text \"1\"\n"
                            "expect Records/BestScore text \"2\"\n"
                            "expect Records/TotalPoints text \"2\"\n"
                            "tap Records/TabRuns\n"
                            "expect Records/Run_1/Points text \"2\"\n"
                            "expect Records/Run_2 inactive\n"
                            "tap Records/TabAchievements\n"
                            "expect Records/Achievement_2/Progress text \"2 / 10\"\n"
                            "tap Records/Back\nwait 0.4\nexpect Records inactive\n",
                        kArgs);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

    // The same run again only equals the best: no celebration, one run more.
    r = run_script(dir,
                   std::string(kTwoPointRun) +
                       "expect Fail/NewBest inactive\n"
                       "tap Fail/BackBtn\nwait 1\n"
                       "tap RecordsButton\nwait 0.5\n"
                       "expect Records/RunsPlayed text \"2\"\n"
                       "tap Records/TabRuns\n"
                       "expect Records/Run_2/Points text \"2\"\n"
                       "key Escape\nwait 0.4\nexpect Records inactive\n",
                   kArgs);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
}

}  // namespace
