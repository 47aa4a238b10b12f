// The track builder: the initial window, the advance step, segment ids,
// the speed-up and the trap colour picks.
#include <gtest/gtest.h>

#include <set>

#include "progress/SaveDataManager.h"
#include "game/run/run_fixture.h"

using runtest::RunTest;

namespace {
// Ten segments 20 apart. The first lies behind the start, and the next one to be added belongs at
// 180.
const std::vector<float> kInitialZ{-20, 0, 20, 40, 60, 80, 100, 120, 140, 160};

int trapInd(const zel::Ref<zel::GameObject>& seg) { return seg->get_component<TunnelView>()->m_trapInd; }
// A segment without trap meshes counts as not revealed, so a plain one gives false even after its
// turn has come. The first mesh answers for the whole segment.
bool revealed(const zel::Ref<zel::GameObject>& seg) {
    auto* tv = seg->get_component<TunnelView>();
    return !tv->m_TrapMeshRenderer.empty() && tv->m_TrapMeshRenderer[0]->game_object()->active_self();
}
}  // namespace

// Indices 6 and 8 take the first two tokens of the level, with plain segments of kind 1 after each
// of them. The next free place is 160 + 20 = 180.
TEST_F(RunTest, InitialLayoutIsSixPlainThenAlternatingFromTheScript) {
    startRun(1);
    ASSERT_EQ(windowZ(), kInitialZ);
    const auto& tokens = gm->missionDatas();
    std::vector<int> ids;
    for (auto& seg : s.view->m_tunnels) ids.push_back(trapInd(seg));
    EXPECT_EQ(ids, (std::vector<int>{1, 1, 1, 1, 1, 1, tokens[0].tunId, 1, tokens[1].tunId, 1}));
    EXPECT_EQ(s.view->m_tunnelStartZ, 180);
    EXPECT_EQ(s.view->m_trapRoot->transform().child_count(), 10u);
}

// Places the rig by hand and steps single frames. The window keeps ten segments, so an append at
// the far end also drops the nearest one, and the indices shift by one.
TEST_F(RunTest, AdvanceAppendsOneSegmentPerFrameAndRevealsIndexFour) {
    startRun(1);
    s.view->onTouchEnter();
    // Tokens 0 and 1 were used up by the initial window, which makes token 2 the next scripted
    // one.
    const int firstScripted = gm->missionDatas()[2].tunId;

    s.rig->transform().set_local_position({0, 0, 45});
    frames(1);
    std::vector<float> z{0, 20, 40, 60, 80, 100, 120, 140, 160, 180};
    EXPECT_EQ(windowZ(), z);
    EXPECT_EQ(trapInd(s.view->m_tunnels.back()), firstScripted);
    EXPECT_FALSE(revealed(s.view->m_tunnels[4]));  // the plain one at 80
    EXPECT_FALSE(revealed(s.view->m_tunnels[5]));  // the first scripted one, at 100, waits its turn

    // Past two thresholds at once: one segment now, the next one a frame later.
    s.rig->transform().set_local_position({0, 0, 86});
    // Plain and scripted segments go on alternating: after the scripted one at 180 comes a plain
    // one at 200. The window now begins at 20, which moves the scripted segment at 100 to index 4,
    // where it is revealed.
    frames(1);
    EXPECT_EQ(windowZ().back(), 200);
    EXPECT_EQ(trapInd(s.view->m_tunnels.back()), 1);
    EXPECT_EQ(windowZ()[4], 100);
    EXPECT_TRUE(revealed(s.view->m_tunnels[4]));
    frames(1);
    EXPECT_EQ(windowZ().back(), 220);
    // Three advances have brought the threshold to 105. The rig is still short of that, so the
    // next frame adds nothing.
    EXPECT_EQ(s.view->m_tunnelStartNewZ, 105);
    frames(1);
    EXPECT_EQ(windowZ().back(), 220);
    EXPECT_EQ(s.view->m_tunnels.size(), 10u);
}

// A kind without a segment of its own falls back to the round number of its family, as 27 does to
// 20 and 38 to 30. Values outside the families, such as 70 and -5, end at 0.
TEST_F(RunTest, KindNumbersNameTheirFamilySegment) {
    const std::vector<std::pair<int, int>> cases{
        {1, 0},   {0, 0},   {9, 0},   {70, 0},  {-5, 0},  {10, 10}, {19, 10}, {20, 20}, {21, 21}, {26, 26},
        {27, 20}, {29, 20}, {30, 30}, {37, 37}, {38, 30}, {40, 40}, {44, 44}, {45, 40}, {50, 50}, {51, 51},
        {52, 50}, {59, 50}, {60, 60}, {61, 61}, {62, 60}, {69, 60},
    };
    for (auto [tp, id] : cases)
        EXPECT_EQ(MainView::TunnelPathForKind(tp), "Prefab/Game/Tunnel_" + std::to_string(id)) << tp;
    // Token -1 has its own segment when asked through TunnelPathForToken, unlike the kind -5
    // above, which falls back to 0.
    EXPECT_EQ(MainView::TunnelPathForToken(MissionData(-1)), "Prefab/Game/Tunnel_-1");
}

// Calls advance directly, so the count of segments does not depend on the rig. The first rise of 3
// comes on the 10th call and the second 11 calls later, on the 21st.
TEST_F(RunTest, SpeedRisesAfterTenThenElevenSegmentsAndStopsPastTwoHundred) {
    startRun(1);
    s.view->onTouchEnter();
    MoveAnimation* mover = s.view->m_ballAni.get();
    mover->m_duration = 30;
    for (int i = 0; i < 9; ++i) s.view->advance();
    EXPECT_FLOAT_EQ(mover->m_duration, 30);
    s.view->advance();
    EXPECT_FLOAT_EQ(mover->m_duration, 33);
    for (int i = 0; i < 10; ++i) s.view->advance();
    EXPECT_FLOAT_EQ(mover->m_duration, 33);
    s.view->advance();
    EXPECT_FLOAT_EQ(mover->m_duration, 36);

    // The limit is tested before the rise and does not cap the result: at exactly 200 one more
    // rise is allowed, giving 203, and after that 13 further calls change nothing.
    mover->m_duration = 200;
    for (int i = 0; i < 12; ++i) s.view->advance();
    EXPECT_FLOAT_EQ(mover->m_duration, 203);
    for (int i = 0; i < 13; ++i) s.view->advance();
    EXPECT_FLOAT_EQ(mover->m_duration, 203);
    EXPECT_EQ(s.view->m_tunnels.size(), 10u);
}

// The roll is passed in as an argument, so the test can sweep it from 0 to 1 in thousandths
// instead of relying on chance.
TEST_F(RunTest, SecondPaletteTubesNeverTakeTheDarkColours) {
    const std::set<int> dark{7, 9, 11};
    for (int tube : {2, 17, 18, 19, 20}) {
        for (int i = 0; i <= 1000; ++i) {
            const zel::Color c = MainView::PickTrapColor(tube, static_cast<float>(i) / 1000.0f);
            for (int d : dark) EXPECT_NE(c, MainView::m_trapColors1[d]) << tube << " " << i;
        }
    }
    // A roll of exactly 1 has to land on the last entry and not one past the end of the palette.
    EXPECT_EQ(MainView::PickTrapColor(1, 1.0f), MainView::m_trapColors1.back());
    EXPECT_EQ(MainView::PickTrapColor(17, 1.0f), MainView::m_trapColors2.back());
    EXPECT_EQ(MainView::PickTrapColor(3, 0.0f), zel::Color::rgb255(255, 170, 12));
}

// In a level 20 calls must all leave the colour alone. The same world is then switched to the
// endless run, where the picks are random, so only their variety is checked: more than five
// colours in 50 calls.
TEST_F(RunTest, RandColorChangesTheColourOnlyInTheEndlessRun) {
    startRun(1);
    for (int i = 0; i < 20; ++i) {
        const zel::Color before = MainView::m_trapColor;
        s.view->randColor();
        EXPECT_EQ(MainView::m_trapColor, before);
    }
    gm->initGame(0);
    frames(2);
    std::set<std::tuple<float, float, float>> seen;
    for (int i = 0; i < 50; ++i) {
        s.view->randColor();
        // The channels go into a tuple because the set needs an ordering to tell the colours
        // apart.
        seen.insert({MainView::m_trapColor.r, MainView::m_trapColor.g, MainView::m_trapColor.b});
    }
    EXPECT_GT(seen.size(), 5u);
}

// The background is picked by the same index as the tube skin, here 12.
TEST_F(RunTest, StartSetsTheBackgroundOfTheTubeSkin) {
    SaveDataManager::Instance().getUserInfo().RTunnelInd = 12;
    SaveDataManager::Instance().getUserInfo().BallCBuyTp[12] = 1;
    startRun(0);
    EXPECT_EQ(s.camera->background_color, AppConst::m_bgColors[12]);
}
