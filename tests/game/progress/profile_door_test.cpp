// The profile's one door: each change a player makes is on disk once the
// call returns, in exactly one write of the store file; a call that changes
// nothing writes nothing; a batch writes once; the switch-off flush writes
// only what is not on disk yet.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "profile_fixture.h"
#include "progress/Profile.h"
#include "support/store_writes.h"
#include "support/temp_dir.h"

namespace {

// The profile as the store file on disk holds it.
nlohmann::json onDisk(const TempDir& dir) {
    const zel::Prefs reread(dir.path());
    const std::string text = reread.get_string("SaveData", "");
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text)["UserData"];
}

class ProfileDoor : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        zel::install_prefs(zel::Prefs(dir.path()));
        // What a launch has on disk before the player does anything.
        SaveDataManager::Instance().ReadData();
        Profile::flush();
        writes.take();
    }

    TempDir dir;
    StoreWrites writes{dir.path()};
};

TEST_F(ProfileDoor, EveryChangeAPlayerMakesIsOnDiskInOneWrite) {
    struct Case {
        const char* what;
        std::function<void()> setup;  // straight into the live profile, not written
        std::function<void()> change;
        const char* member;
        nlohmann::json value;  // of member (entry index for arrays below)
        int index = -1;
    };
    const Case cases[] = {
        {"select a ball", [] { user().BallABuyTp[4] = 1; }, [] { Profile::selectBall(4); }, "RBallInd", 4},
        {"select the random ball", {}, [] { Profile::selectBall(0); }, "RBallInd", 0},
        {"select a tube", [] { user().BallCBuyTp[7] = 1; }, [] { Profile::selectTube(7); }, "RTunnelInd", 7},
        {"buy a tube", [] { user().Gold = 600; },
         [] { EXPECT_EQ(Profile::buyTube(5, 500), Profile::Buy::Bought); }, "BallCBuyTp", 1, 5},
        {"sound off", {}, [] { Profile::setSound(false); }, "SoundState", false},
        {"vibration off", {}, [] { Profile::setVibration(false); }, "YaoState", false},
        {"level up", {}, [] { Profile::levelUp(); }, "Lv", 2},
        {"an endless run's result", {}, [] { Profile::bookRun({.gameTp = 0, .points = 42}); }, "BestScore", 42},
        {"a level won", {}, [] { Profile::bookRun({.gameTp = 3, .points = 9, .won = true}); }, "ChaPass", 1, 3},
        {"the run's gems paid", {}, [] { EXPECT_TRUE(Profile::payRunGems(35)); }, "Gold", 35},
        {"a wheel prize", {}, [] { EXPECT_TRUE(Profile::addGems(300)); }, "Gold", 300},
        {"a wheel spin", {}, [] { Profile::countWheelSpin(); }, "AchieveInfos", 1, 9},
        {"experience", {}, [] { Profile::addExperience(30); }, "LvExp", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveDataManager::Instance().getUserInfo() = UserInfo{};
        if (c.setup) c.setup();
        Profile::flush();
        writes.take();

        c.change();
        EXPECT_EQ(writes.take(), 1) << "one write, before the call returned";
        const nlohmann::json stored = onDisk(dir);
        ASSERT_TRUE(stored.is_object());
        EXPECT_EQ(c.index >= 0 ? stored[c.member][c.index] : stored[c.member], c.value);
        EXPECT_EQ(stored, nlohmann::json::parse(user().toJson().dump()))
            << "the whole live profile is what reached disk";

        Profile::flush();
        EXPECT_EQ(writes.take(), 0) << "the switch-off finds nothing left to write";
    }
}

TEST_F(ProfileDoor, APurchaseSpendsCountsAndOwnsInOneWriteAndARefusedOneWritesNothing) {
    zel::log::Capture cap;
    user().Gold = 700;
    Profile::flush();
    writes.take();
    EXPECT_EQ(Profile::buyTube(6, 500), Profile::Buy::Bought);
    EXPECT_EQ(writes.take(), 1);
    const nlohmann::json stored = onDisk(dir);
    EXPECT_EQ(stored["Gold"], 200);
    EXPECT_EQ(stored["BallCBuyTp"][6], 1);
    EXPECT_EQ(stored["AchieveInfos"][8], 500) << "gems spent";

    EXPECT_EQ(Profile::buyTube(6, 500), Profile::Buy::Owned);
    EXPECT_EQ(Profile::buyTube(7, 500), Profile::Buy::TooFewGems);
    EXPECT_EQ(Profile::buyTube(21, 500), Profile::Buy::NoSuchSkin);
    EXPECT_EQ(Profile::buyTube(-1, 500), Profile::Buy::NoSuchSkin);
    EXPECT_FALSE(Profile::addGems(-201));
    EXPECT_EQ(writes.take(), 0);
    EXPECT_EQ(user().Gold, 200);
    EXPECT_EQ(user().BallCBuyTp[7], 0);
    EXPECT_TRUE(cap.contains("no tube skin 21 to buy"));
}

TEST_F(ProfileDoor, ACallThatChangesNothingWritesNothing) {
    zel::log::Capture cap;
    Profile::selectBall(user().RBallInd);
    Profile::selectTube(user().RTunnelInd);
    Profile::setSound(user().SoundState);
    Profile::setVibration(user().YaoState);
    user().LvExp = user().LvExpMax;
    Profile::flush();
    writes.take();
    Profile::addExperience(10);  // the bar is full already
    EXPECT_FALSE(Profile::selectBall(UserInfo::kBallSkinMax + 1));
    EXPECT_FALSE(Profile::selectTube(-1));
    EXPECT_EQ(writes.take(), 0);
    EXPECT_EQ(user().RBallInd, 1);
}

TEST_F(ProfileDoor, ChangesInABatchAreWrittenOnceWhenTheOutermostEnds) {
    {
        Profile::Batch outer;
        Profile::bookRun({.gameTp = 0, .points = 150});
        {
            Profile::Batch inner;
            Profile::levelUp();
        }
        EXPECT_EQ(writes.take(), 0) << "nothing before the batch ends";
        EXPECT_TRUE(onDisk(dir)["BestScore"] == 0);
    }
    EXPECT_EQ(writes.take(), 1);
    const nlohmann::json stored = onDisk(dir);
    EXPECT_EQ(stored["BestScore"], 150);
    EXPECT_EQ(stored["Lv"], 2);
    { Profile::Batch idle; }
    EXPECT_EQ(writes.take(), 0) << "a batch with no change writes nothing";
}

// The draws of a menu visit are no choice of the player's: they wait for the
// next write, and the switch-off flush puts them on disk.
TEST_F(ProfileDoor, TheRandomDrawsOfAMenuVisitGoToDiskWithTheNextWrite) {
    user().BallABuyTp[9] = 1;
    Profile::selectBall(0);
    writes.take();
    Profile::newMenuVisit();
    const int drawn = user().BallInd();
    EXPECT_TRUE(drawn == 1 || drawn == 9) << drawn;
    EXPECT_EQ(writes.take(), 0);
    EXPECT_EQ(onDisk(dir)["m_RandBallInd"], 0);
    EXPECT_TRUE(Profile::flush());
    EXPECT_EQ(writes.take(), 1);
    EXPECT_EQ(onDisk(dir)["m_RandBallInd"], drawn);
}

}  // namespace
