// The ball's trigger handling: what each tag does in each game type, and
// contacts made by the real physics at the speeds a run reaches.
#include <gtest/gtest.h>

#include "progress/SaveDataManager.h"
#include "ads/AdClients.h"
#include "game/run/run_fixture.h"
#include "platform/log.h"
#include "run/BallView.h"

using runtest::RunTest;

namespace {

// Short pulses (points and gems) and long ones (a crash) of the host activity.
struct ShockCounter : IAndroidActivity {
    int shocks = 0, longShocks = 0;
    void Call(std::string_view method, const std::vector<ActivityArg>& args) override {
        if (method != "StartShock" || args.empty()) return;
        const auto& pattern = std::get<std::vector<int64_t>>(args[0]);
        (pattern.back() >= BallView::kDeviceVibrationMs ? longShocks : shocks) += 1;
    }
    bool HasUserAuthorizedPermission(std::string_view) override { return true; }
    void RequestUserPermission(std::string_view) override {}
};

}  // namespace

class BallTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        shocks = std::make_shared<ShockCounter>();
        AdClients::Instance().SetActivity(shocks);
    }
    BallView* handler() { return ballBody()->get_component<BallView>(); }
    // A volume on the track, in the ball's lane (world z from the track root).
    zel::GameObject* inLane(const std::string& tag, float z, zel::Vec3 size, bool mesh) {
        return runtest::makeVolume(tag, tag, &s.view->m_trapRoot->transform(), {0, runtest::kBallY, z}, size, mesh);
    }
    std::shared_ptr<ShockCounter> shocks;
};

TEST_F(BallTest, EachTagInEachGameType) {
    struct Case {
        const char* tag;
        int tp;
        bool vibration;
        int points, gems, shocks, longVibrations;
        bool running;  // after the contact
        bool volumeOff;
    };
    const std::vector<Case> cases{
        {"Trap", 0, true, 0, 0, 0, 1, false, true},   {"Trap", 3, false, 0, 0, 0, 0, false, true},
        {"Point", 0, true, 1, 0, 0, 0, true, true},   {"Point", 3, true, 1, 0, 1, 0, true, true},
        {"Point", 3, false, 1, 0, 0, 0, true, true},  {"Score", 0, true, 0, 1, 1, 0, true, true},
        {"Score", 3, false, 0, 1, 0, 0, true, true},  {"End", 3, true, 0, 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " tp " + std::to_string(c.tp) + (c.vibration ? " vib" : ""));
        startRun(c.tp);
        s.view->clickStartGame();
        SaveDataManager::Instance().getUserInfo().YaoState = c.vibration;
        const int shocksBefore = shocks->shocks;
        const int longBefore = shocks->longShocks;
        zel::GameObject* obj = inLane(c.tag, 50, {1, 1, 1}, c.tag == std::string("Trap"));
        auto* vol = obj->get_component<zel::Collider>();
        handler()->onColl(*vol);
        EXPECT_EQ(gm->m_gamePoints, c.points);
        EXPECT_EQ(gm->m_gameScore, c.gems);
        EXPECT_EQ(shocks->shocks - shocksBefore, c.shocks);
        EXPECT_EQ(shocks->longShocks - longBefore, c.longVibrations);
        EXPECT_EQ(gm->m_isGameStart, c.running);
        EXPECT_EQ(!vol->participates(), c.volumeOff);
        EXPECT_EQ(s.coins->text(), std::to_string(c.gems));
    }
}

TEST_F(BallTest, TrapIsIgnoredWhileInvincibleAndUnknownTagsAreLogged) {
    startRun(0);
    gm->m_isWudi = true;
    zel::GameObject* trap = inLane("Trap", 50, {1, 1, 1}, true);
    handler()->onColl(*trap->get_component<zel::Collider>());
    EXPECT_TRUE(gm->m_isGameStart);
    EXPECT_TRUE(trap->get_component<zel::MeshCollider>()->enabled());

    zel::log::Capture log;
    zel::GameObject* wall = inLane("Wall", 60, {1, 1, 1}, false);
    handler()->onColl(*wall->get_component<zel::Collider>());
    EXPECT_TRUE(log.contains("error OnTriggerEnter:Wall"));
    EXPECT_TRUE(gm->m_isGameStart);
}

TEST_F(BallTest, TrapStillBitesWhenInvincibilityEndsInsideIt) {
    speed = 5;
    startRun(0);
    s.view->wudi(1.5f);
    inLane("Trap", 10, {1, 1, 12}, true);  // from z 4 to 16: the ball is inside from 0.74 s on
    seconds(1.4f);
    EXPECT_TRUE(gm->m_isGameStart);
    seconds(0.2f);
    EXPECT_FALSE(gm->m_isGameStart);
}

TEST_F(BallTest, ContactsAtTopSpeedAreNeitherMissedNorCountedTwice) {
    speed = 203;  // the highest speed a run reaches: 4 units per fixed step
    startRun(0);
    for (float z : {30.3f, 41.7f, 57.1f}) inLane("Point", z, {1, 1, 0.02f}, false);
    inLane("Point", 70, {1, 1, 3}, false);  // a thick gate the ball stays in for several steps
    inLane("Score", 80.5f, {0.1f, 0.1f, 0.05f}, false);
    zel::log::Capture log;
    inLane("Wall", 90, {1, 1, 8.5f}, false);
    seconds(0.5f);
    EXPECT_EQ(gm->m_gamePoints, 4);
    EXPECT_EQ(gm->m_gameScore, 1);
    // The untagged volume is reported on entry, on each step inside and on leaving.
    int walls = 0;
    for (auto& l : log.lines()) walls += l.text == "error OnTriggerEnter:Wall";
    EXPECT_GE(walls, 3);
}

TEST_F(BallTest, FinishWinsAtFullProgressWithoutVibration) {
    startRun(1);
    s.view->clickStartGame();
    SaveDataManager::Instance().getUserInfo().YaoState = true;
    zel::GameObject* end = inLane("End", 50, {1, 1, 1}, false);
    handler()->onColl(*end->get_component<zel::Collider>());
    EXPECT_EQ(s.percent->text(), "100%");
    EXPECT_EQ(shocks->shocks, 0);
    EXPECT_EQ(gm->user().ChaPass[1], 1);
    EXPECT_FALSE(gm->m_isGameStart);
}
