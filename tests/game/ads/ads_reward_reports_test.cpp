// Which reports of a network may pay a rewarded show: only those of a show
// that started and has not ended yet.
#include <string>

#include "ads/IAdsGoogle.h"
#include "ads/IAdsVungle.h"
#include "game/ads_fixture.h"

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
    EXPECT_EQ(refusedPaid, 0);
}
