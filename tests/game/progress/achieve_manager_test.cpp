/*
 * Feeds game events to AchieveManager and checks the counters they move and the skins those
 * counters open. A table of cases covers the kinds one after another: each runs its events on a
 * fresh profile, then compares one counter and the full set of opened skins. Counters live in
 * AchieveInfos and ownership in BallABuyTp, both in the profile held by SaveDataManager. The
 * remaining tests cover rules across kinds, such as limits, earlier ownership and saving.
 */
#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "profile_fixture.h"
#include "progress/AchieveManager.h"

namespace {

using ::testing::IsEmpty;

// Collects the opened skins, leaving out entries 0 and 1, which no achievement opens. Comparing
// whole sets also catches a skin opened by mistake.
std::set<int> ownedFrom2() {
    std::set<int> out;
    const UserInfo& u = SaveDataManager::Instance().getUserInfo();
    for (int k = 2; k <= 51; ++k)
        if (u.BallABuyTp[k] == 1) out.insert(k);
    return out;
}

// Both ends are included, so range(2, 8) holds seven skins.
std::set<int> range(int a, int b) {
    std::set<int> out;
    for (int k = a; k <= b; ++k) out.insert(k);
    return out;
}

void times(int n, const std::function<void()>& f) {
    for (int i = 0; i < n; ++i) f();
}

// One table row: the events to send, the counter to read afterwards, and the exact set of skins
// that must be open.
struct CounterCase {
    const char* name;
    std::function<void(AchieveManager&)> events;
    int kind;
    int64_t counter;
    std::set<int> opened;
};

// Lets the test framework print a failing case by name instead of as raw bytes.
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class AchieveCounters : public ProfileTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(AchieveCounters, AdvanceAndOpenTheirSkins) {
    const auto& c = GetParam();
    auto& am = AchieveManager::Instance();
    // Remembered before the events run, so that a change of the chosen skin can be noticed.
    const int32_t selected = user().RBallInd;
    c.events(am);
    EXPECT_EQ(user().AchieveInfos[c.kind], c.counter);
    EXPECT_EQ(ownedFrom2(), c.opened);
    EXPECT_EQ(user().RBallInd, selected) << "opening a skin does not select it";
    EXPECT_FALSE(zel::prefs().has_key("SaveData")) << "opening a skin does not save";
}

// Skins per kind: 1 -> 2..8 (10..300), 2 -> 9..18 (5..50), 3 -> 19, 4 -> 20..23 (5, 10, 20, 25),
// 5 -> 24, 25 (5, 10), 6 -> 26..32 (exact 99 21 47 72 13 44 55), 7 -> 33 (50), 34 (30),
// 8 -> 35..37 (1000, 2000, 5000), 9 -> 38..40 (5, 10, 50), 10 -> 41..44 (20, 30, 50, 100),
// 11 -> 45..48 (10, 20, 35, 50), 12 -> 49..51 (50, 100, 200).
const CounterCase kCounterCases[] = {
    {"PointsOf300OpenAllSevenAtOnce", [](AchieveManager& a) { a.addGetPoints(300); }, 1, 300, range(2, 8)},
    {"PointsKeepTheBest", [](AchieveManager& a) { a.addGetPoints(100); a.addGetPoints(50); }, 1, 100, range(2, 4)},
    {"PointsBelowEveryTarget", [](AchieveManager& a) { a.addGetPoints(9); }, 1, 9, {}},
    {"FiveLevelsWon", [](AchieveManager& a) { times(5, [&] { a.addRunMission(3); }); }, 2, 5, {9}},
    {"FourLevelsWon", [](AchieveManager& a) { times(4, [&] { a.addRunMission(3); }); }, 2, 4, {}},
    {"OneVideo", [](AchieveManager& a) { a.addSeeAd(1); }, 3, 1, {19}},
    {"GemsOfOneRunKeepTheMost", [](AchieveManager& a) { a.addGetDiamond(20); a.addGetDiamond(3); }, 4, 20, {20, 21, 22}},
    {"BestScoreBeatenFiveTimes", [](AchieveManager& a) { times(5, [&] { a.addBreakScMax(1); }); }, 5, 5, {24}},
    {"DiedOnExactly13", [](AchieveManager& a) { a.addDieSco(13); }, 6, 13, {30}},
    {"DiedOn14", [](AchieveManager& a) { a.addDieSco(14); }, 6, 14, {}},
    {"LastRunIsKeptAndEarlierOpeningsStay", [](AchieveManager& a) { a.addDieSco(99); a.addDieSco(21); a.addDieSco(5); }, 6, 5, {26, 27}},
    {"ThirtyAfterARevive", [](AchieveManager& a) { a.addSaveGetSco(30); }, 7, 30, {34}},
    {"RevivedPointsAddUp", [](AchieveManager& a) { a.addSaveGetSco(30); a.addSaveGetSco(20); }, 7, 50, {33, 34}},
    {"TwoTubesBought", [](AchieveManager& a) { a.addCostDiamond(500); a.addCostDiamond(500); }, 8, 1000, {35}},
    {"FiveSpins", [](AchieveManager& a) { times(5, [&] { a.addRollGift(1); }); }, 9, 5, {38}},
    {"FiftySpins", [](AchieveManager& a) { times(50, [&] { a.addRollGift(1); }); }, 9, 50, {38, 39, 40}},
    {"FiftyWithoutAGem", [](AchieveManager& a) { a.addGetPointsNon(50); a.addGetPointsNon(10); }, 10, 50, {41, 42, 43}},
    {"TenRuns", [](AchieveManager& a) { times(10, [&] { a.addPlayOnce(1); }); }, 11, 10, {45}},
    {"FiftyRunsOpenBothKinds", [](AchieveManager& a) { times(50, [&] { a.addPlayOnce(1); }); }, 12, 50, {45, 46, 47, 48, 49}},
    {"UnknownKindsOpenNothing", [](AchieveManager& a) {
         auto& u = SaveDataManager::Instance().getUserInfo();
         // With a million in every counter, any kind that was examined would open skins. Kinds 0,
         // 13 and -1 lie just outside 1 to 12, so the set must stay empty.
         u.AchieveInfos.fill(1'000'000);
         a.addAchieveInfo(0);
         a.addAchieveInfo(13);
         a.addAchieveInfo(-1);
     }, 1, 1'000'000, {}},
};

// The case name becomes part of the test name, so it may contain only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, AchieveCounters, ::testing::ValuesIn(kCounterCases),
                         [](const auto& info) { return std::string(info.param.name); });

using AchieveRules = ProfileTest;

TEST_F(AchieveRules, PlayOnceAdvancesBothRunCounters) {
    // A single event moves two counters, because kinds 11 and 12 both count runs.
    times(3, [] { AchieveManager::Instance().addPlayOnce(1); });
    EXPECT_EQ(user().AchieveInfos[11], 3);
    EXPECT_EQ(user().AchieveInfos[12], 3);
}

TEST_F(AchieveRules, OwnedSkinsAreNeverLockedAgain) {
    user().BallABuyTp[5] = 1;  // owned before its condition held
    // Ten points meet the target of skin 2 only. Skin 5 needs more, and the check must leave it
    // owned rather than write back a 0.
    AchieveManager::Instance().addGetPoints(10);
    EXPECT_EQ(ownedFrom2(), (std::set<int>{2, 5}));
}

TEST_F(AchieveRules, StarterEntriesAreNotExamined) {
    // Both entries are cleared first, so a check that started below skin 2 would have something to
    // change.
    user().BallABuyTp[0] = 0;
    user().BallABuyTp[1] = 0;
    for (int kind = 1; kind <= 12; ++kind) AchieveManager::Instance().addAchieveInfo(kind);
    EXPECT_EQ(user().BallABuyTp[0], 0);
    EXPECT_EQ(user().BallABuyTp[1], 0);
}

TEST_F(AchieveRules, SumsStopAtTheTopInsteadOfWrapping) {
    // Adding 500 here would pass the largest 64-bit value, and signed overflow is undefined in
    // C++. The sum stays at the maximum, which still meets the targets of 1000, 2000 and 5000.
    user().AchieveInfos[8] = INT64_MAX - 1;
    AchieveManager::Instance().addCostDiamond(500);
    EXPECT_EQ(user().AchieveInfos[8], INT64_MAX);
    EXPECT_EQ(ownedFrom2(), (std::set<int>{35, 36, 37}));
}

TEST_F(AchieveRules, UnlocksReachStorageAtTheNextSave) {
    // One call may carry more than one spin: 5 is added at once and reaches the target of skin 38.
    AchieveManager::Instance().addRollGift(5);
    SaveDataManager::Instance().SaveDate();
    // Drops the profile in memory after the save, so the values read below can only come from
    // storage.
    Util::SingletonRegistry::resetAll();
    ASSERT_TRUE(SaveDataManager::Instance().ReadData());
    EXPECT_EQ(user().BallABuyTp[38], 1);
    EXPECT_EQ(user().AchieveInfos[9], 5);
}

}  // namespace
