/*
 * Checks how a profile settles on the skin and tube in effect. A chosen number is used directly,
 * while 0 asks for a random draw among the owned ones. The draw is remembered in a separate field,
 * so repeated questions get the same answer until that field is set back to 0.
 */
#include <set>

#include "platform/random.h"
#include "profile_fixture.h"

namespace {

using ProfileSkin = ProfileTest;

TEST_F(ProfileSkin, ChosenSkinIsTheSkinInEffect) {
    UserInfo& u = user();
    zel::Random rng(1);
    // With a number the call stores the choice, and with a generator it returns the skin in
    // effect.
    u.BallInd(7);
    u.TunnelInd(17);
    EXPECT_EQ(u.RBallInd, 7);
    EXPECT_EQ(u.RTunnelInd, 17);
    EXPECT_EQ(u.BallInd(rng), 7);
    EXPECT_EQ(u.TunnelInd(rng), 17);
    EXPECT_EQ(u.m_RandBallInd, 0) << "no draw when a skin is chosen";
}

TEST_F(ProfileSkin, RandomChoiceDrawsAnOwnedSkinAndKeepsItUntilCleared) {
    std::set<int32_t> seen;
    // A new profile per seed forces a new draw, and 64 seeds give both owned skins ample chance to
    // appear.
    for (uint64_t seed = 1; seed <= 64; ++seed) {
        UserInfo u;
        u.RBallInd = 0;
        u.BallABuyTp[7] = 1;
        zel::Random rng(seed);
        const int32_t first = u.BallInd(rng);
        ASSERT_TRUE(first == 1 || first == 7) << first;
        EXPECT_EQ(u.m_RandBallInd, first);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(u.BallInd(rng), first);
        seen.insert(first);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{1, 7}));
}

TEST_F(ProfileSkin, RandomTubeComesFromOwnedTubesOnly) {
    std::set<int32_t> seen;
    zel::Random rng(3);
    UserInfo u;
    u.RTunnelInd = 0;
    u.BallCBuyTp[20] = 1;
    u.BallCBuyTp[0] = 1;  // the random entry itself is never drawn
    for (int i = 0; i < 64; ++i) {
        u.m_RandTunnlInd = 0;  // what the menu does on each visit
        seen.insert(u.TunnelInd(rng));
    }
    EXPECT_EQ(seen, (std::set<int32_t>{1, 20}));
}

TEST_F(ProfileSkin, ProfileWithNothingOwnedStillGetsTheStarterSkin) {
    UserInfo u;
    u.RBallInd = 0;
    // With nothing to draw from, the answer falls back to 1, but it is not remembered as a draw.
    u.BallABuyTp.fill(0);
    zel::Random rng(5);
    EXPECT_EQ(u.BallInd(rng), 1);
    EXPECT_EQ(u.m_RandBallInd, 0);
}

TEST_F(ProfileSkin, SharedSourceCanBeReplaced) {
    UserInfo a, b;
    a.RBallInd = b.RBallInd = 0;
    for (int k = 2; k <= 51; ++k) a.BallABuyTp[k] = b.BallABuyTp[k] = 1;
    // Equal seeds give equal sequences, so two profiles owning the same skins must draw the same
    // one.
    zel::Random r1(99), r2(99);
    UserInfo::SetRandomSource(&r1);
    const int32_t pa = a.BallInd();
    UserInfo::SetRandomSource(&r2);
    const int32_t pb = b.BallInd();
    // The source is set by pointer, so it is cleared before r1 and r2 go out of scope.
    UserInfo::SetRandomSource(nullptr);
    EXPECT_EQ(pa, pb);
    EXPECT_GE(pa, 1);
    EXPECT_LE(pa, 51);
}

}  // namespace
