// The token supply of a game: level queues end with the finish and then run
// plain; the endless queue refills from random chunks without their first token.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log.h"
#include "run/AppConst.h"
#include "run/LevelScript.h"
#include "run/LevelScriptQueue.h"

namespace {

// The draw that makes chunkFor pick chunk k.
float drawFor(int k) { return (static_cast<float>(k) - 0.5f) / 30.0f; }

class LevelQueue : public ::testing::Test {
protected:
    // Tests below clear or resize AppConst's tables, which the whole process shares; parsing again
    // before and after each test keeps such changes from leaking out.
    void SetUp() override { LevelScript::parseAllScripts(); }
    void TearDown() override { LevelScript::parseAllScripts(); }

    LevelScriptQueue queue;
    int draws = 0;
    int refills = 0;
    float nextDraw = 0.0f;
    // The queue takes its randomness from this function, so a test chooses the chunk through
    // nextDraw and counts the requests in draws.
    LevelScriptQueue::Draw draw = [this] {
        ++draws;
        return nextDraw;
    };
    std::function<void()> onRefill = [this] { ++refills; };
};

TEST_F(LevelQueue, LevelOnePlaysItsScriptThenTheFinishThenPlainSegments) {
    queue.prepare(1);
    const auto& script = AppConst::m_missonDatas[1].m_list;
    // 24 script tokens plus the finish that prepare appends. After the finish has been handed out,
    // next gives plain segments without drawing or refilling.
    ASSERT_EQ(queue.missionDatas().size(), 25u);
    for (std::size_t i = 0; i < script.size(); ++i) EXPECT_EQ(queue.next(draw, onRefill), script[i]) << i;
    EXPECT_EQ(queue.next(draw, onRefill), MissionData(-1, 0, 0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(queue.next(draw, onRefill), MissionData(0, 0, 0));
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(refills, 0);
}

TEST_F(LevelQueue, PreparingAgainRewindsAndReplacesTheQueue) {
    queue.prepare(1);
    for (int i = 0; i < 5; ++i) (void)queue.next(draw);
    queue.prepare(30);
    EXPECT_EQ(queue.missionInd(), 0u);
    EXPECT_EQ(queue.missionDatas().size(), AppConst::m_missonDatas[30].m_list.size() + 1);
    EXPECT_EQ(queue.next(draw), AppConst::m_missonDatas[30].m_list[0]);
}

TEST_F(LevelQueue, GameTypeOutsideTheTablePlaysTheLastLevel) {
    // A negative type goes to the last level as well, not to the first.
    for (int tp : {51, 999, -3}) {
        queue.prepare(tp);
        const auto& last = AppConst::m_missonDatas.back().m_list;
        ASSERT_EQ(queue.missionDatas().size(), last.size() + 1) << tp;
        EXPECT_EQ(queue.next(draw), last.front()) << tp;
        EXPECT_EQ(queue.missionDatas().back().tunId, -1) << tp;
    }
}

TEST_F(LevelQueue, UnparsedTablesGiveALevelOfJustTheFinish) {
    AppConst::m_missonDatas.clear();
    zel::log::Capture log;
    queue.prepare(3);
    EXPECT_EQ(log.count(zel::log::Level::Error), 1);
    EXPECT_EQ(queue.next(draw), MissionData(-1, 0, 0));
    EXPECT_EQ(queue.next(draw), MissionData());
}

TEST_F(LevelQueue, EndlessRunStartsEmptyAndRefillsOnTheFirstRequest) {
    queue.prepare(0);
    EXPECT_TRUE(queue.relDatas().empty());
    nextDraw = drawFor(8);  // "20a-20b-20c"
    // The chunk's first token, 20a, is skipped, so the first answer is 20b: 20 is the tunId, and
    // the letter b becomes the 2.
    EXPECT_EQ(queue.next(draw, onRefill), MissionData(20, 0, 2));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(refills, 1);
}

TEST_F(LevelQueue, FourTokenChunkFeedsThreeSegmentsThenRefills) {
    queue.prepare(0);
    nextDraw = drawFor(1);  // "10-10(90)-10-10(90)"
    EXPECT_EQ(queue.next(draw, onRefill), MissionData(10, 90, 0));
    EXPECT_EQ(queue.next(draw, onRefill), MissionData(10, 0, 0));
    EXPECT_EQ(queue.next(draw, onRefill), MissionData(10, 90, 0));
    EXPECT_EQ(draws, 1);
    nextDraw = drawFor(30);  // "26a-26a-26a-26a"
    EXPECT_EQ(queue.next(draw, onRefill), MissionData(26, 0, 1));
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(refills, 2);
    // The second chunk replaces the first instead of being appended: three tokens remain from
    // 26a-26a-26a-26a, where appending would show six. The read position starts over too, and
    // stands at 1 after one token.
    EXPECT_EQ(queue.relDatas().size(), 3u);
    EXPECT_EQ(queue.missionInd(), 1u);
}

TEST_F(LevelQueue, EveryChunkYieldsItsTokensAfterTheFirst) {
    queue.prepare(0);
    for (int k = 1; k <= 30; ++k) {
        nextDraw = drawFor(k);
        const auto& chunk = AppConst::m_missonRelADatas[k].m_list;
        for (std::size_t i = 1; i < chunk.size(); ++i) EXPECT_EQ(queue.next(draw), chunk[i]) << k << ":" << i;
    }
    // Thirty chunks, thirty draws: a chunk is used to its end before the next is drawn.
    EXPECT_EQ(draws, 30);
}

TEST_F(LevelQueue, ChunkWithOneTokenGivesAPlainSegmentInsteadOfReadingPastTheQueue) {
    // The single token left is the one that gets skipped, so the refill yields nothing; next must
    // log an error and return a plain segment. The following request draws again.
    AppConst::m_missonRelADatas[5].m_list.resize(1);
    queue.prepare(0);
    nextDraw = drawFor(5);
    zel::log::Capture log;
    EXPECT_EQ(queue.next(draw, onRefill), MissionData());
    EXPECT_EQ(log.count(zel::log::Level::Error), 1);
    EXPECT_EQ(refills, 1);
    nextDraw = drawFor(7);  // "20-20(90)-20": the next request draws again
    EXPECT_EQ(queue.next(draw, onRefill), MissionData(20, 90, 0));
    EXPECT_EQ(draws, 2);
}

// Chunk k covers about (k - 1)/30 up to k/30: 0.0333 * 30 is 0.999 and gives 1, 0.0334 * 30 is
// 1.002 and gives 2. Results outside 1 to 30 are clamped, which 1.0 needs, and NaN gives 1.
// drawFor aims at the middle of a slot, so rounding cannot tip it into a neighbour.
TEST(LevelQueueChunkFor, MapsTheUnitIntervalOntoChunksOneToThirty) {
    const struct {
        float r;
        int chunk;
    } cases[] = {
        {0.0f, 1},
        {0.0333f, 1},
        {0.0334f, 2},
        {0.5f, 16},
        {0.9999f, 30},
        {1.0f, 30},
        {-0.25f, 1},
        {7.0f, 30},
        {std::numeric_limits<float>::quiet_NaN(), 1},
        {std::numeric_limits<float>::infinity(), 30},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelScriptQueue::chunkFor(c.r), c.chunk) << c.r;
}

}  // namespace
