// The shipped tables: every script parses cleanly and uses exactly the segments,
// angles and letters the levels are built from; colours and unlock rows hold
// the values the game was designed with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "platform/log.h"
#include "run/AppConst.h"
#include "run/LevelScript.h"

namespace {

// Hyphens plus one is the number of pieces the parser sees, empty ones included. Since parse drops
// bad pieces, a token list as long as this count means nothing was dropped.
std::size_t pieceCount(std::string_view script) {
    return static_cast<std::size_t>(std::count(script.begin(), script.end(), '-')) + 1;
}

// The fixture parses the tables anew before each test, so the tests do not depend on their order.
class ShippedScripts : public ::testing::Test {
protected:
    void SetUp() override {
        // The capture lives only inside SetUp. Just the number of lines is kept, and anything a
        // test body logs later is not counted in it.
        zel::log::Capture log;
        LevelScript::parseAllScripts();
        errors = log.lines().size();
    }
    std::size_t errors = 0;
};

TEST_F(ShippedScripts, ParseWithoutASingleErrorAndKeepEveryPiece) {
    EXPECT_EQ(errors, 0u);
    // Index 0 is a filler in both tables, so 51 entries mean levels 1 to 50 and 31 entries mean
    // chunks 1 to 30. The sizes are asserted first because the loops index the parsed tables by
    // the length of the script tables.
    ASSERT_EQ(AppConst::m_missonDatas.size(), 51u);
    ASSERT_EQ(AppConst::m_missonRelADatas.size(), 31u);
    for (std::size_t i = 0; i < AppConst::m_misStr.size(); ++i)
        EXPECT_EQ(AppConst::m_missonDatas[i].m_list.size(), pieceCount(AppConst::m_misStr[i])) << "level " << i;
    for (std::size_t i = 0; i < AppConst::m_misRel_a.size(); ++i)
        EXPECT_EQ(AppConst::m_missonRelADatas[i].m_list.size(), pieceCount(AppConst::m_misRel_a[i]))
            << "chunk " << i;
}

TEST_F(ShippedScripts, ParsingAgainReplacesTheTables) {
    // SetUp has already parsed once, so this is the second pass. If parsing appended to the
    // tables, they would hold 102 and 62 entries.
    LevelScript::parseAllScripts();
    EXPECT_EQ(AppConst::m_missonDatas.size(), 51u);
    EXPECT_EQ(AppConst::m_missonRelADatas.size(), 31u);
}

// The sets are compared for equality, so the test fails for a value nobody expected and also for
// an expected one that no script uses any more. A new segment, angle or letter in a script needs
// its entry here.
TEST_F(ShippedScripts, UseExactlyTheDesignedSegmentsAnglesAndLetters) {
    std::set<int> ids, angles, lettersBehindId, lettersBehindParen;
    auto collect = [&](const std::vector<MissionList>& lists, std::size_t from) {
        for (std::size_t i = from; i < lists.size(); ++i)
            for (const auto& t : lists[i].m_list) {
                ids.insert(t.tunId);
                // Zero means no angle and is left out of the set. The same zero sorts the letters
                // below: "20a" puts 1 in lettersBehindId, "21(90)a" puts 1 in lettersBehindParen.
                if (t.rtoVal != 0) angles.insert(t.rtoVal);
                if (t.rtoInd != 0) (t.rtoVal != 0 ? lettersBehindParen : lettersBehindId).insert(t.rtoInd);
            }
    };
    // Both calls start at 0, so the filler entries are collected as well; they add only id 20,
    // which the levels use anyway.
    collect(AppConst::m_missonDatas, 0);
    collect(AppConst::m_missonRelADatas, 0);

    const std::set<int> expectedIds = {10, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 36,
                                       37, 40, 41, 42, 43, 44, 50, 51, 60, 61};
    const std::set<int> expectedAngles = {15, 30, 45, 60, 90, 180, 225, 270, 315};
    const std::set<int> allLetters = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(ids, expectedIds);
    EXPECT_EQ(angles, expectedAngles);
    EXPECT_EQ(lettersBehindId, allLetters);
    // b and e only ever follow a bare id.
    const std::set<int> lettersAfterAngle = {1, 3, 4, 6, 7};
    EXPECT_EQ(lettersBehindParen, lettersAfterAngle);
}

TEST_F(ShippedScripts, FillerEntriesAndChunkLengths) {
    EXPECT_EQ(AppConst::m_misStr[0], "20");
    EXPECT_EQ(AppConst::m_misRel_a[0], "20");
    ASSERT_EQ(AppConst::m_missonRelADatas[0].m_list.size(), 1u);
    // A refill skips the chunk's first token, so every drawn chunk needs two or more.
    for (std::size_t i = 1; i < AppConst::m_missonRelADatas.size(); ++i) {
        // With the first token skipped, the bounds of 3 and 5 mean that a drawn chunk adds two to
        // four segments. The loop starts at 1 because the filler has a single token.
        const auto n = AppConst::m_missonRelADatas[i].m_list.size();
        EXPECT_GE(n, 3u) << "chunk " << i;
        EXPECT_LE(n, 5u) << "chunk " << i;
    }
}

TEST_F(ShippedScripts, SpotChecksAgainstTheLevelSheet) {
    const auto& level1 = AppConst::m_missonDatas[1].m_list;
    // The sizes are asserted before fixed indexes such as 12 are read; with a shorter list the
    // test stops here and does not read past the end.
    ASSERT_EQ(level1.size(), 24u);
    EXPECT_EQ(level1.front(), MissionData(20));
    EXPECT_EQ(level1[12], MissionData(21, 315, 0));
    EXPECT_EQ(level1.back(), MissionData(20, 30, 3));

    const auto& level30 = AppConst::m_missonDatas[30].m_list;
    ASSERT_EQ(level30.size(), 14u);
    EXPECT_EQ(level30[11], MissionData(60, 225, 0));

    const auto& level50 = AppConst::m_missonDatas[50].m_list;
    EXPECT_EQ(level50.size(), 24u);
    EXPECT_EQ(level50[7], MissionData(21, 90, 6));

    // Levels the sheet repeats verbatim.
    const std::pair<int, int> repeats[] = {{2, 50}, {3, 49}, {4, 48}, {5, 47}, {6, 46}, {42, 45},
                                           {16, 28}, {19, 27}, {20, 29}};
    // The script strings are compared, not the parsed lists, so a different spelling that gives
    // the same tokens would fail too. Editing one level of a pair means editing its partner.
    for (auto [a, b] : repeats) EXPECT_EQ(AppConst::m_misStr[a], AppConst::m_misStr[b]) << a << " vs " << b;

    EXPECT_EQ(AppConst::m_missonRelADatas[13].m_list[2], MissionData(21, 90, 1));
    EXPECT_EQ(AppConst::m_missonRelADatas[28].m_list.size(), 5u);
}

// Each component is k / 255 for an integer k, and alpha is 1.
void expectByteColor(const zel::Color& c, const char* table, std::size_t i) {
    // Rounding finds the nearest byte and the division must give back the very same float. 175 /
    // 255 passes, while 0.5 fails: 127.5 rounds to 128, and 128 / 255 is about 0.502.
    for (float v : {c.r, c.g, c.b}) {
        const float k = std::round(v * 255.0f);
        EXPECT_EQ(v, k / 255.0f) << table << " " << i;
        EXPECT_GE(k, 0.0f);
        EXPECT_LE(k, 255.0f);
    }
    EXPECT_EQ(c.a, 1.0f) << table << " " << i;
}

TEST(AppConstColors, AreOpaqueByteColoursWithTheDesignedValues) {
    for (std::size_t i = 0; i < AppConst::m_bgColors.size(); ++i) expectByteColor(AppConst::m_bgColors[i], "bg", i);
    for (std::size_t i = 0; i < AppConst::m_runEfColors.size(); ++i)
        expectByteColor(AppConst::m_runEfColors[i], "trail", i);

    // The loops above prove only the form of the colours; these rows pin chosen entries to their
    // values, among them the first background and late trail entries.
    struct Row {
        const zel::Color& got;
        int r, g, b;
    };
    const Row rows[] = {
        {AppConst::m_bgColors[0], 255, 255, 255},    {AppConst::m_bgColors[1], 175, 208, 255},
        {AppConst::m_bgColors[2], 0, 0, 0},          {AppConst::m_bgColors[17], 137, 21, 87},
        {AppConst::m_bgColors[20], 51, 24, 50},      {AppConst::m_runEfColors[1], 127, 88, 172},
        {AppConst::m_runEfColors[7], 35, 39, 255},   {AppConst::m_runEfColors[26], 78, 46, 60},
        {AppConst::m_runEfColors[44], 67, 70, 56},   {AppConst::m_runEfColors[51], 237, 102, 28},
    };
    for (const auto& row : rows) {
        // The comparison is exact, without a tolerance, so the table has to hold the result of the
        // same float division by 255.
        EXPECT_EQ(row.got.r, row.r / 255.0f);
        EXPECT_EQ(row.got.g, row.g / 255.0f);
        EXPECT_EQ(row.got.b, row.b / 255.0f);
    }
}

TEST(AppConstBallRelock, EveryRowReadsOneTargetAndParksOneInTheOther) {
    std::set<std::int64_t> kinds;
    for (std::size_t i = 0; i < AppConst::m_ballRelock.size(); ++i) {
        const auto& row = AppConst::m_ballRelock[i];
        // Rows 0 and 1 have no unlock condition and a target of 0. They leave the loop early
        // because the checks below require a known kind and a target of at least 1.
        if (i < 2) {
            EXPECT_EQ(row, AchieveData(0, 0, 0)) << i;
            EXPECT_EQ(row.kind(), AchieveKind::None);
            EXPECT_EQ(row.target(), 0);
            continue;
        }
        ASSERT_TRUE(AchieveData::isKnownKind(row.m_condInd)) << i;
        kinds.insert(row.m_condInd);
        // A row has two number fields and its kind decides which one is the target. readsNum tells
        // them apart: when it is true m_nval is the idle field, otherwise m_num, and the idle one
        // must hold 1. A target typed into the wrong field is caught here unless it is 1 itself.
        const std::int64_t unused = AchieveData::readsNum(row.m_condInd) ? row.m_nval : row.m_num;
        EXPECT_EQ(unused, 1) << "skin " << i;
        EXPECT_GE(row.target(), 1) << "skin " << i;
    }
    // Twelve is the number of distinct kinds over all rows from index 2 on. Adding a kind to the
    // table or dropping the last row of one changes it.
    EXPECT_EQ(kinds.size(), 12u);
}

TEST(AppConstBallRelock, SpotRows) {
    struct Row {
        std::size_t skin;
        AchieveKind kind;
        std::int64_t target;
    };
    // The rows name each of the twelve kinds at least once, so target() is checked for both number
    // fields. The skin is the index into m_ballRelock.
    const Row rows[] = {
        {2, AchieveKind::GetPoints, 10},     {8, AchieveKind::GetPoints, 300},
        {9, AchieveKind::RunMission, 5},     {18, AchieveKind::RunMission, 50},
        {19, AchieveKind::SeeAd, 1},         {23, AchieveKind::GetDiamond, 25},
        {25, AchieveKind::BreakScMax, 10},   {26, AchieveKind::DieSco, 99},
        {30, AchieveKind::DieSco, 13},       {32, AchieveKind::DieSco, 55},
        {33, AchieveKind::SaveGetSco, 50},   {34, AchieveKind::SaveGetSco, 30},
        {37, AchieveKind::CostDiamond, 5000}, {40, AchieveKind::RollGift, 50},
        {44, AchieveKind::GetPointsNon, 100}, {45, AchieveKind::PlayOnceA, 10},
        {48, AchieveKind::PlayOnceA, 50},    {51, AchieveKind::PlayOnceB, 200},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(AppConst::m_ballRelock[r.skin].kind(), r.kind) << r.skin;
        EXPECT_EQ(AppConst::m_ballRelock[r.skin].target(), r.target) << r.skin;
    }
}

}  // namespace
