// The records: a revived run counts once, the best ten stay in order with
// the run's entry moving rather than doubling, and stored text that fights
// back reads as what can be read of it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "progress/LocalDataManager.h"
#include "progress/Records.h"
#include "support/fresh_process.h"

namespace {

class RecordsTest : public FreshProcessTest {
protected:
    // Asks for the instance on each call, so it is still right after a reset has destroyed the
    // previous one.
    Records& records() { return Records::Instance(); }
    // A whole endless run: start at t0, one crash at t1 with these results.
    void endless(int32_t points, int32_t gems, int32_t best, double t0 = 0, double t1 = 10) {
        records().beginRun(0, best);
        records().startClock(t0);
        records().bookRun(points, gems, false, t1);
    }
    // Keeps the order of bestRuns, so comparisons check the ranking as well as the contents.
    std::vector<int32_t> bestPoints() {
        std::vector<int32_t> p;
        for (const auto& r : records().bestRuns()) p.push_back(r.points);
        return p;
    }
};

TEST_F(RecordsTest, ARevivedRunCountsOnceWithAllItMadeAndItsTimeInMotionOnly) {
    records().beginRun(0, 5);
    records().startClock(1);
    records().bookRun(4, 1, false, 11);  // the crash: 10 s moving
    EXPECT_FALSE(records().isNewBest()) << "4 does not beat 5";
    records().addRevive();
    records().startClock(40);  // 29 s on the fail panel do not count
    // Points and gems are the run's totals so far, not what came since the crash: the totals must
    // end at 9 and 3, not 13 and 4. Time does add up, 11 - 1 and 50 - 40 making 20 seconds.
    records().bookRun(9, 3, false, 50);
    EXPECT_TRUE(records().isNewBest()) << "9 beats the 5 that stood when the run began";

    const Records::Totals& t = records().totals();
    EXPECT_EQ(t.runs, 1);
    EXPECT_EQ(t.points, 9);
    EXPECT_EQ(t.gems, 3);
    EXPECT_EQ(t.revives, 1);
    EXPECT_DOUBLE_EQ(t.seconds, 20);
    EXPECT_EQ(bestPoints(), std::vector<int32_t>{9}) << "one entry for the run, moved up";
    ASSERT_EQ(records().bestRuns()[0].date.size(), 10u);
}

TEST_F(RecordsTest, TheBestTenStayInOrderAndALevelNeverJoinsThem) {
    // Thirteen runs for ten places: 0, 1 and 2 drop out. Both 12s stay, since equal points from
    // separate runs are separate entries.
    for (int32_t p : {5, 12, 0, 7, 12, 3, 30, 1, 2, 8, 9, 4, 6}) endless(p, 0, 100);
    EXPECT_EQ(bestPoints(), (std::vector<int32_t>{30, 12, 12, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(records().totals().runs, 13);
    records().beginRun(7, 100);
    records().startClock(0);
    // With 500 points the level would head the list and beat the standing 100 if it were treated
    // like an endless run.
    records().bookRun(500, 0, true, 5);
    EXPECT_EQ(bestPoints().front(), 30);
    EXPECT_EQ(records().totals().levelsWon, 1);
    EXPECT_FALSE(records().isNewBest()) << "a level is never a new best";
}

TEST_F(RecordsTest, EachBookingReachesTheStoreAndAFreshProcessReadsItBack) {
    endless(14, 2, 0);
    // Read before the reset, so the last comparison shows that loading and writing again gives the
    // same text.
    const std::string stored = LocalDataManager::Instance().getStringValue(Records::kStoreKey);
    Util::SingletonRegistry::resetAll();  // a relaunch over the same store
    EXPECT_EQ(records().totals().runs, 1);
    EXPECT_EQ(records().totals().points, 14);
    EXPECT_EQ(bestPoints(), std::vector<int32_t>{14});
    EXPECT_EQ(records().toJson(), stored);
    EXPECT_FALSE(LocalDataManager::Instance().getStringValue("SaveData").find("runs") != std::string::npos)
        << "the profile holds no records";
}

TEST_F(RecordsTest, StoredTextThatFightsBackReadsAsWhatCanBeRead) {
    struct Case {
        const char* text;
        int64_t runs;
        std::vector<int32_t> best;
    };
    // A count too large for 64 signed bits becomes INT64_MAX when written as an integer, but 1e40
    // reads as 0. In the list, the 7 is dropped, -2 points become 0, and the rest is sorted to 9,
    // 3, 0. Of eleven entries the lowest falls out.
    const Case cases[] = {
        {"not json", 0, {}},
        {"[1,2]", 0, {}},
        {R"({"runs":-4,"points":"many","best":"none"})", 0, {}},
        {R"({"runs":1e40,"best":[{"points":3},7,{"points":-2},{"points":9,"date":"../../x"}]})", 0, {9, 3, 0}},
        {R"({"runs":18446744073709551615})", INT64_MAX, {}},
        {R"({"runs":3,"best":[)"
         R"({"points":1},{"points":2},{"points":3},{"points":4},{"points":5},{"points":6},)"
         R"({"points":7},{"points":8},{"points":9},{"points":10},{"points":11}]})",
         3, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        // All cases load into the same object, so each text must replace what the one before left:
        // the fifth expects an empty list right after the fourth filled it.
        records().fromJson(c.text);
        EXPECT_EQ(records().totals().runs, c.runs) << c.text;
        EXPECT_EQ(bestPoints(), c.best) << c.text;
        for (const auto& r : records().bestRuns()) EXPECT_TRUE(r.date.empty()) << c.text;
    }
}

}  // namespace
