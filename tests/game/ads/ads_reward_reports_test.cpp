// Which reports of a network may pay a rewarded show: only those of a show
// that started and has not ended yet.
#include <string>
#include <string_view>
#include <vector>

#include "ads/IAdsGoogle.h"
#include "ads/IAdsVungle.h"
#include "game/ads/ads_fixture.h"

namespace {

const std::string kVungleReward(Config::VUNGLE_REWARD_ID);

}  // namespace

TEST_F(AdsTest, VunglePlayRefusedWhileAnotherAdShowsLeavesNothingToPay) {
    IAdsManager* ads = start();
    ASSERT_TRUE(standIns().Admob().isInterstitialReady());
    standIns().Admob().showInterstitial();
    ASSERT_EQ(onScreen(), AdsType::GOOGLE);

    IAds* vungle = ads->Sdk(AdsType::VUNGLE);
    ASSERT_TRUE(vungle->IsReady(IAdType::REWARD));
    int refusedPaid = 0;
    vungle->OnPlayReward([&](bool ok) { refusedPaid += ok; });
    ASSERT_EQ(standIns().Vungle().ShowsStarted(kVungleReward), 0) << "the stage was busy: the play is refused";

    // A finished report with no started show behind it. It is sent once while the other ad is
    // still up and once after the stage is free, as neither moment may pay the refused callback.
    standIns().Vungle().EmitFinished(kVungleReward, {true, 5, false});
    frames(3);
    standIns().Vungle().EmitFinished(kVungleReward, {true, 5, false});
    EXPECT_EQ(refusedPaid, 0);

    // The next play that does start pays its own callback, once.
    ASSERT_EQ(onScreen(), AdsType::NONE);
    int paid = 0;
    vungle->OnPlayReward([&](bool ok) { paid += ok; });
    ASSERT_EQ(standIns().Vungle().ShowsStarted(kVungleReward), 1);
    frames(2);
    EXPECT_EQ(paid, 1);
    // The refused callback was dropped and not kept for later: the show that did start ran only
    // its own.
    EXPECT_EQ(refusedPaid, 0);
}

TEST_F(AdsTest, AdmobShowEndsAtClosedAndAGenuineRewardComesBeforeIt) {
    struct Case {
        const char* name;
        ShowOutcome outcome;
        int paid;  // after the show and a stray "rewarded" that follows it
    };
    // One script ends with a reward and one without, so the stray report is tried both after a
    // paid show and after an unpaid one.
    const Case cases[] = {
        {"watched: rewarded, then closed", ShowOutcome::Completed, 1},
        {"skipped: closed alone", ShowOutcome::Skipped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once for the whole test, so the loop does it by hand
        // to give the second case a new world and new networks.
        TearDown();
        SetUp();
        IAdsManager* ads = start();
        setNetworkReady(AdsType::VEXOR, false);
        standIns().Admob().ScriptShows({c.outcome});
        int paid = 0;
        zel::log::Capture log;
        ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid += ok; }));
        ASSERT_EQ(onScreen(), AdsType::GOOGLE);
        frames(2);
        ASSERT_EQ(onScreen(), AdsType::NONE);

        // Collects the two event names in the order they were logged. The colon in the searched
        // text matters: "onRewarded" is also the start of "onRewardedVideoAdClosed", and without
        // it a closed line would count as both.
        std::vector<std::string> reports;
        for (const auto& line : log.lines())
            for (std::string_view e : {AdmobEvents::kRewarded, AdmobEvents::kRewardClosed})
                if (line.text.find("HandleReward " + std::string(e) + ":") != std::string::npos)
                    reports.emplace_back(e);
        if (c.outcome == ShowOutcome::Completed)
            EXPECT_EQ(reports, (std::vector<std::string>{"onRewarded", "onRewardedVideoAdClosed"}));
        else
            EXPECT_EQ(reports, (std::vector<std::string>{"onRewardedVideoAdClosed"}));

        // The show ended at the closed report, so this one has nothing to pay. If it did pay, the
        // sums would be 2 and 1 instead of 1 and 0.
        standIns().Admob().EmitRewardEvent(AdmobEvents::kRewarded, "coins:1");
        EXPECT_EQ(paid, c.paid);
    }
}
