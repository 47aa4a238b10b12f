/*
 * Plays the game manager through runs, purchases and stored extremes with a fake run screen that
 * logs its calls, and reads the results from the profile, the preferences and that log. SetUp
 * resets the process, makes a world, registers an empty MainView scene and hands the fake to the
 * manager, so the manager has a screen to call. Tests of a run follow one flow: initGame,
 * startGame, points or gems, then endGame, which books into the UserInfo that SaveDataManager
 * returns by reference. Coin events are counted separately, through a static handler attached in
 * SetUp.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/EventsMgr.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "progress/SaveDataManager.h"
#include "run/GameManager.h"
#include "screens/FailView.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace {

// The run screen as the game manager sees it, recording each call.
struct FakeRunScreen : RunScreen {
    std::vector<std::string> calls;
    // The seconds are cut to a whole number, so any length from 2 up to just under 3 is logged as
    // "wudi 2".
    void wudi(float s) override { calls.push_back("wudi " + std::to_string(static_cast<int>(s))); }
    void reStartGame() override { calls.push_back("reStartGame"); }
    void endGame(bool win) override { calls.push_back(win ? "endGame win" : "endGame lose"); }
    void flushScore() override { calls.push_back("flushScore"); }
    void flushPoint() override { calls.push_back("flushPoint"); }
    void randColor() override { calls.push_back("randColor"); }
};

class GameManagerTest : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        // The reset runs before anything is registered or fetched, so it cannot undo what is set
        // up below.
        fresh_process();
        world = std::make_unique<zel::World>();
        zel::SceneRegistry::add("MainView", [](zel::World&) {});
        gm = &GameManager::Instance();
        view = zel::GameObject::create("view")->add_component<FakeRunScreen>();
        gm->m_MainView.reset(view);
        EventsMgr::Instance().AttachEvent("Coin_Reflush", CommonEvent(&GameManagerTest::onCoin));
    }
    void TearDown() override {
        world.reset();
        fresh_process();
    }
    static void onCoin(const std::any&) { ++coinEvents; }

    std::unique_ptr<zel::World> world;
    GameManager* gm = nullptr;
    FakeRunScreen* view = nullptr;
    // Static because the handler is a static function without access to the fixture object. The
    // count therefore outlives a test, and whoever reads it must zero it first.
    static inline int coinEvents = 0;
};

}  // namespace

// The first run and the two direct writes leave the counters non-zero, so the zeros checked after
// initGame(7) must come from that call and not from a fresh manager.
TEST_F(GameManagerTest, InitGameClearsEveryCounterAndLoadsTheRunScene) {
    gm->initGame(0);
    gm->startGame(0);
    gm->addPoin(5);
    gm->addScore(2);
    gm->m_restartCount = 3;
    gm->m_isWudi = true;
    gm->endGame(true);
    gm->initGame(7);
    EXPECT_EQ(gm->m_gameTp, 7);
    EXPECT_EQ(gm->m_gamePoints, 0);
    EXPECT_EQ(gm->m_gameScore, 0);
    EXPECT_EQ(gm->m_restartCount, 0);
    EXPECT_FALSE(gm->m_isWudi);
    EXPECT_FALSE(gm->m_isGameReStart);
    EXPECT_EQ(gm->missionInd(), 0);
    // No frame has run since initGame, so the scene is still only asked for, not loaded.
    EXPECT_EQ(world->pending_scene(), "MainView");
}

TEST_F(GameManagerTest, EndlessRunBooksResultsOnce) {
    UserInfo& u = SaveDataManager::Instance().getUserInfo();
    u.BestScore = 10;
    gm->initGame(0);
    gm->startGame(0);
    for (int i = 0; i < 12; ++i) gm->addPoin(1);
    gm->endGame(false);
    // Booking twice would show as LvExp 24 and a second "endGame lose"; BestScore alone would read
    // 12 either way.
    gm->endGame(false);  // a trap in the same frame as another: only the music stops again
    EXPECT_EQ(u.BestScore, 12);
    EXPECT_EQ(u.LvExp, 12);
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "endGame lose"), 1);
    EXPECT_FALSE(gm->m_isGameStart);
}

TEST_F(GameManagerTest, EqualBestScoreIsNotABreak) {
    UserInfo& u = SaveDataManager::Instance().getUserInfo();
    u.BestScore = 4;
    // This is a copy, not a reference, so the run below cannot change the values it is compared
    // with.
    const auto before = u.AchieveInfos;
    gm->initGame(0);
    gm->startGame(0);
    for (int i = 0; i < 4; ++i) gm->addPoin(1);
    gm->endGame(false);
    EXPECT_EQ(u.BestScore, 4);
    EXPECT_EQ(u.AchieveInfos[5], before[5]);  // break-the-best counter
}

TEST_F(GameManagerTest, LevelWinMarksPassOnceAndLeavesBestScore) {
    UserInfo& u = SaveDataManager::Instance().getUserInfo();
    // Level 3 is won twice over the same profile. The second win must leave both the pass mark and
    // the first-win counter at 1, and the point scored in each round must reach neither the best
    // score nor the experience.
    for (int round = 0; round < 2; ++round) {
        gm->initGame(3);
        gm->startGame(3);
        gm->addPoin(1);
        gm->endGame(true);
    }
    EXPECT_EQ(u.ChaPass[3], 1);
    EXPECT_EQ(u.AchieveInfos[2], 1);  // first wins only
    EXPECT_EQ(u.BestScore, 0);
    EXPECT_EQ(u.LvExp, 0);
}

TEST_F(GameManagerTest, PointsAfterReviveAlsoCountAsSaved) {
    gm->initGame(0);
    gm->startGame(0);
    gm->addPoin(3);
    gm->endGame(false);
    // The revive keeps the 3 points already made. The 2 scored after it are added to the total,
    // giving 5, and are also counted on their own in m_gamesavePoints.
    gm->reStartGame();
    gm->addPoin(2);
    EXPECT_EQ(gm->m_gamePoints, 5);
    EXPECT_EQ(gm->m_gamesavePoints, 2);
    EXPECT_TRUE(gm->m_isGameStart);
    // Invincibility has to be granted directly before the screen restarts, so the two calls must
    // be neighbours in the log, in this order.
    auto it = std::find(view->calls.begin(), view->calls.end(), "wudi 2");
    ASSERT_NE(it, view->calls.end());
    EXPECT_EQ(*(it + 1), "reStartGame");
}

TEST_F(GameManagerTest, AddCoinRefusesOverdraft) {
    UserInfo& u = SaveDataManager::Instance().getUserInfo();
    struct Case { int64_t gold; int add; bool ok; int64_t after; int events; };
    // The cases sit on the edge of the balance: 499 cannot pay 500 and stays untouched with no
    // event, while 500 pays it down to exactly 0. Adding 0 still succeeds and raises the event.
    const Case cases[] = {{499, -500, false, 499, 0}, {500, -500, true, 0, 1}, {7, 0, true, 7, 1}, {0, 30, true, 30, 1}};
    for (const Case& c : cases) {
        u.Gold = c.gold;
        coinEvents = 0;
        // The spent-coins counter keeps growing across the cases, so each one is measured as a
        // difference: 500 for the paid case, 0 for refusals and income.
        const int64_t spentBefore = u.AchieveInfos[8];
        EXPECT_EQ(gm->addCoin(c.add), c.ok) << c.gold << " " << c.add;
        EXPECT_EQ(u.Gold, c.after);
        EXPECT_EQ(coinEvents, c.events);
        EXPECT_EQ(u.AchieveInfos[8] - spentBefore, (c.ok && c.add < 0) ? -c.add : 0);
    }
}

TEST_F(GameManagerTest, BuyRoadSkin) {
    UserInfo& u = SaveDataManager::Instance().getUserInfo();
    // 600 covers one purchase at 500 and leaves 100, which is too little for tube 6 further down.
    u.Gold = 600;
    EXPECT_TRUE(gm->buyRoadSkin(5));
    EXPECT_EQ(u.Gold, 100);
    EXPECT_TRUE(gm->buyRoadSkin(5));  // owned: free
    EXPECT_EQ(u.Gold, 100);
    EXPECT_FALSE(gm->buyRoadSkin(6));
    EXPECT_EQ(u.BallCBuyTp[6], 0);
    EXPECT_FALSE(gm->buyRoadSkin(99));
}

// A phone kills a game in the background without warning: whatever a run
// or a purchase changed must be in storage the moment it is booked.
TEST_F(GameManagerTest, BookedResultsAndPurchasesAreSavedAtOnce) {
    struct Case {
        const char* what;
        std::function<void(GameManager&)> act;
        const char* member;
        size_t index;  // into an array member; ignored for a number
        int64_t value;
    };
    const Case cases[] = {
        {"endless run", [](GameManager& g) {
             g.initGame(0);
             g.startGame(0);
             g.addPoin(3);
             g.endGame(false);
         }, "BestScore", 0, 3},
        {"won level", [](GameManager& g) {
             g.initGame(4);
             g.startGame(4);
             g.endGame(true);
         }, "ChaPass", 4, 1},
        {"tube bought", [](GameManager& g) {
             SaveDataManager::Instance().getUserInfo().Gold = 600;
             // A failed ASSERT returns from this lambda only; the loop below still goes on to look
             // at what was saved.
             ASSERT_TRUE(g.buyRoadSkin(5));
         }, "BallCBuyTp", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with empty preferences, so a saved profile can only come from its own
        // action. The profile in memory is not reset and carries over.
        zel::install_prefs(zel::Prefs{});
        c.act(*gm);
        // The "{}" default lets a missing save parse as an empty object, which then fails the
        // contains check instead of throwing in the parser.
        const auto saved = nlohmann::json::parse(zel::prefs().get_string("SaveData", "{}"));
        ASSERT_TRUE(saved.contains("UserData"));
        const auto& m = saved["UserData"][c.member];
        EXPECT_EQ(m.is_array() ? m[c.index] : m, c.value);
    }
    zel::install_prefs(zel::Prefs{});
    SaveDataManager::Instance().getUserInfo().Gold = 100;
    EXPECT_FALSE(gm->buyRoadSkin(6));
    EXPECT_FALSE(zel::prefs().has_key("SaveData")) << "a refused purchase changes nothing to save";
}

TEST_F(GameManagerTest, ExperienceIsCapped) {
    UserInfo& u = SaveDataManager::Instance().getUserInfo();
    u.LvExp = 90;
    // Uncapped this would give 140; the surplus over LvExpMax is dropped.
    gm->addLvExp(50);
    EXPECT_EQ(u.LvExp, u.LvExpMax);
}

TEST_F(GameManagerTest, EndlessRefillAsksForATrapColour) {
    gm->initGame(0);
    MissionData first = gm->getMissionData();
    (void)first;
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "randColor"), 1);
    gm->initGame(1);
    // A level, unlike the endless game, has a last segment: -1 is the id for which the run fixture
    // builds the end gate.
    EXPECT_EQ(gm->missionDatas().back().tunId, -1);
}

// A stored profile may hold any value its type can (another build, a hand
// edit); loading keeps it, and the arithmetic on it stops at the type's
// limits instead of wrapping.
TEST_F(GameManagerTest, ArithmeticOnStoredExtremesStopsAtTheLimits) {
    // Static constants can be used in the lambdas below without a capture.
    static constexpr int64_t kGoldMax = std::numeric_limits<int64_t>::max();
    static constexpr int64_t kGoldMin = std::numeric_limits<int64_t>::min();
    static constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        std::function<void(UserInfo&)> stored;
        std::function<bool(GameManager&)> act;  // what the game's call answered
        // Only addCoin gives a real answer here; the other actions return true themselves, so for
        // them the check below does the work.
        bool answer;
        std::function<void(const UserInfo&)> check;
    };
    const Case cases[] = {
        {"wheel payout on the largest balance", [](UserInfo& u) { u.Gold = kGoldMax; },
         [](GameManager& g) { return g.addCoin(500); }, true,
         [](const UserInfo& u) { EXPECT_EQ(u.Gold, kGoldMax); }},
        {"spending from the smallest balance", [](UserInfo& u) { u.Gold = kGoldMin; },
         [](GameManager& g) { return g.addCoin(-500); }, false,
         [](const UserInfo& u) { EXPECT_EQ(u.Gold, kGoldMin); }},
        {"experience at the top", [](UserInfo& u) { u.LvExp = kIntMax; u.LvExpMax = kIntMax; },
         [](GameManager& g) { g.addLvExp(10); return true; }, true,
         [](const UserInfo& u) { EXPECT_EQ(u.LvExp, kIntMax); }},
        {"experience past a small bar", [](UserInfo& u) { u.LvExp = kIntMax; },
         [](GameManager& g) { g.addLvExp(1); return true; }, true,
         [](const UserInfo& u) { EXPECT_EQ(u.LvExp, u.LvExpMax); }},
        {"level-up at the top level", [](UserInfo& u) { u.Lv = kIntMax; },
         [](GameManager& g) { Profile::levelUp(); return true; }, true,
         [](const UserInfo& u) {
             // Neither the level nor the bar can grow past the type's limit, yet the level-up
             // still goes through and empties the experience.
             EXPECT_EQ(u.Lv, kIntMax);
             EXPECT_EQ(u.LvExpMax, kIntMax);
             EXPECT_EQ(u.LvExp, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning a default profile over the old one keeps the extremes of one case, such as a
        // full LvExpMax, out of the next.
        SaveDataManager::Instance().getUserInfo() = UserInfo{};
        c.stored(SaveDataManager::Instance().getUserInfo());
        EXPECT_EQ(c.act(*gm), c.answer);
        c.check(gm->user());
    }
}
