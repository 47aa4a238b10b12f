// What the end of a run and a purchase book into the profile's counters,
// flags and skins, through the game manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "progress/SaveDataManager.h"
#include "run/GameManager.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace {

class Bookings : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        fresh();
        world = std::make_unique<zel::World>();
        zel::SceneRegistry::add("MainView", [](zel::World&) {});
    }
    void TearDown() override {
        world.reset();
        fresh();
    }
    static void fresh() { fresh_process(); }
    GameManager& gm() { return GameManager::Instance(); }
    UserInfo& user() { return SaveDataManager::Instance().getUserInfo(); }

    // A game of type tp with the given points and gems, up to its first end.
    void play(int tp, int points, int gems, bool win) {
        gm().initGame(tp);
        gm().startGame(tp);
        for (int i = 0; i < points; ++i) gm().addPoin(1);
        gm().addScore(gems);
        gm().endGame(win);
    }

    std::unique_ptr<zel::World> world;
};

}  // namespace

TEST_F(Bookings, ASecondEndInTheSameGameBooksNothing) {
    struct Case {
        const char* name;
        int tp;
        bool firstWin, secondWin;
    };
    const Case cases[] = {
        {"endless, trap then trap", 0, false, false},
        {"endless, trap then a win report", 0, false, true},
        {"level, trap then the finish", 4, false, true},
        {"level, finish then a trap", 4, true, false},
        {"level, finish twice", 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        user().BestScore = 3;
        user().AchieveInfos[6] = 0;
        // 13 points, no gem: past the best score, and a kind-6 exact hit.
        play(c.tp, 13, 0, c.firstWin);
        const UserInfo booked = user();
        gm().endGame(c.secondWin);
        EXPECT_EQ(user().AchieveInfos, booked.AchieveInfos);
        EXPECT_EQ(user().ChaPass, booked.ChaPass);
        EXPECT_EQ(user().BallABuyTp, booked.BallABuyTp);
        EXPECT_EQ(user().BestScore, booked.BestScore);
        EXPECT_EQ(user().LvExp, booked.LvExp);
        EXPECT_EQ(user().ChaPass[4], c.firstWin ? 1 : 0) << "a lost level is not passed by a late finish";
    }
}

TEST_F(Bookings, EveryEndedRunCountsOnceTowardBothRunCounters) {
    struct Run {
        int tp;
        bool win;
    };
    // Won and lost, endless and level, a level won twice among them.
    const Run runs[] = {{0, false}, {2, true}, {2, false}, {0, true}, {7, false},
                        {2, true},  {0, false}, {9, true}, {9, false}, {0, false}};
    for (size_t i = 0; i < std::size(runs); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        EXPECT_EQ(user().BallABuyTp[45], 0);
        play(runs[i].tp, 2, 1, runs[i].win);
        gm().endGame(!runs[i].win);  // a second report of the same end adds nothing
        EXPECT_EQ(user().AchieveInfos[11], static_cast<int64_t>(i + 1));
        EXPECT_EQ(user().AchieveInfos[12], static_cast<int64_t>(i + 1));
    }
    EXPECT_EQ(user().BallABuyTp[45], 1) << "the tenth run opens skin 45";
    EXPECT_EQ(user().BallABuyTp[46], 0);
    EXPECT_EQ(user().BallABuyTp[49], 0);
}

TEST_F(Bookings, TwoTubesBoughtOpenTheGemSpendingSkin) {
    user().Gold = 1200;
    ASSERT_TRUE(gm().buyRoadSkin(2));
    EXPECT_EQ(user().AchieveInfos[8], 500);
    EXPECT_EQ(user().BallABuyTp[35], 0);
    ASSERT_TRUE(gm().buyRoadSkin(2));  // owned already: free, and nothing spent
    EXPECT_EQ(user().AchieveInfos[8], 500);
    ASSERT_TRUE(gm().buyRoadSkin(3));
    EXPECT_EQ(user().AchieveInfos[8], 1000);
    EXPECT_EQ(user().BallABuyTp[35], 1);
    EXPECT_EQ(user().BallABuyTp[36], 0);
    EXPECT_EQ(user().Gold, 200);
    EXPECT_FALSE(gm().buyRoadSkin(4));
    EXPECT_EQ(user().AchieveInfos[8], 1000);
}

TEST_F(Bookings, TheManagerIsPublishedOnlyAfterItHasLoadedTheProfile) {
    // A stored profile with one array of another length: reading it logs a
    // line from inside the manager's initialisation.
    zel::prefs().set_string("SaveData", R"({"UserData":{"Gold":77,"ChaPass":[0,1]}})");
    std::vector<bool> publishedWhileLoading;
    zel::log::Sink previous = zel::log::set_sink([&](zel::log::Level, std::string_view text) {
        if (text.find("SaveData") != std::string_view::npos) publishedWhileLoading.push_back(GameManager::Exists());
    });
    ASSERT_FALSE(GameManager::Exists());
    GameManager& first = GameManager::Instance();
    zel::log::set_sink(previous);

    ASSERT_FALSE(publishedWhileLoading.empty()) << "the profile was read during the manager's initialisation";
    for (bool published : publishedWhileLoading) EXPECT_FALSE(published);
    EXPECT_TRUE(GameManager::Exists());
    EXPECT_EQ(&GameManager::Instance(), &first);
    EXPECT_EQ(first.user().Gold, 77);
    EXPECT_EQ(&first.user(), &SaveDataManager::Instance().getUserInfo());
}
