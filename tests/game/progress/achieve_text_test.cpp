/*
 * Checks the two texts shown for a locked skin: the condition that opens it, and the counter set
 * against its target. Both are looked up by skin number, and numbers outside 2 to 51 give an empty
 * text.
 */
#include "profile_fixture.h"
#include "progress/AchieveManager.h"

namespace {

using AchieveText = ProfileTest;

TEST_F(AchieveText, ConditionTextPerKind) {
    // Has at least one skin from each of the twelve kinds, plus the numbers just outside the valid
    // range.
    const struct {
        int skin;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, ""},
        {2, "Get10Score"},
        {8, "Get300Score"},
        {9, "Complete5Mission"},
        {19, "Watch a video"},
        {20, "Get 5Gemstone"},
        {24, "Get Max Score5"},
        {26, "Get On99Score Die"},
        {33, "Get 50Score After Save"},
        {35, "Cost1000Gemstone"},
        {38, "Roll5Reward"},
        {41, "Win Have None20Score"},
        {45, "Complete10Mission In One Game"},
        {49, "Play50Mission"},
        {51, "Play200Mission"},
        {52, ""},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AchieveManager::GetBallReLockStr(c.skin), c.text) << c.skin;
}

TEST_F(AchieveText, ProgressTextShowsCounterAgainstTarget) {
    UserInfo& u = user();
    u.AchieveInfos[1] = 37;
    u.AchieveInfos[2] = 3;
    // This equals the target of skin 26, yet its progress must still read 0 / 1.
    u.AchieveInfos[6] = 99;
    u.AchieveInfos[9] = 12;
    u.AchieveInfos[11] = 7;
    u.AchieveInfos[12] = 7;
    // 2 to the power of 40 does not fit in 32 bits, so the text for skin 37 shows whether the
    // counter is printed at full width.
    u.AchieveInfos[8] = int64_t{1} << 40;
    const struct {
        int skin;
        const char* text;
    } cases[] = {
        {4, "37 / 100"},
        {9, "3 / 5"},
        {19, "0 / 1"},
        {26, "0 / 1"},  // exact-points skins never show the last run
        {32, "0 / 1"},
        {37, "1099511627776 / 5000"},
        {40, "12 / 50"},
        {45, "7 / 10"},
        {51, "7 / 200"},
        {0, ""},
        {1, ""},
        {52, ""},
        {-3, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AchieveManager::GetBallReLockJinduStr(c.skin), c.text) << c.skin;
}

}  // namespace
