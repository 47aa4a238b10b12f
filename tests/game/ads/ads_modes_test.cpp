// The three behaviours of the stand-in networks, as a player or a test
// chooses them, and the scripted fills and outcomes.
#include "ads_fixture.h"

TEST_F(AdsTest, OfflineRefusesEverythingAtOnceAndTheGameGoesOn) {
    IAdsManager* ads = start(AdsMode::Offline);
    seconds(5);
    int calls = 0;
    bool result = true;
    EXPECT_FALSE(ads->PlayRewardAd([&](bool ok) {
        ++calls;
        result = ok;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    // One frame of 100 s puts the game clock well past the pacing gates, so the two refusals below
    // come from the mode and not from pacing.
    world().frame(100);
    EXPECT_FALSE(ads->PlayVideoAd());
    EXPECT_FALSE(ads->PlayInterteristalAd());
    ads->OnApplicationPause(true);
    ads->OnApplicationPause(false);
    EXPECT_EQ(onScreen(), AdsType::NONE);
    EXPECT_FALSE(AdBanner().visible);
    seconds(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsTest, InstantCompletesARewardOnTheNextFrameOnly) {
    IAdsManager* ads = start(AdsMode::Instant);
    int calls = 0;
    // Success adds 1 and failure 100, so a total of 1 means exactly one call, with true; a second
    // success would give 2.
    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { calls += ok ? 1 : 100; }));
    EXPECT_EQ(calls, 0) << "a taken request answers later";
    EXPECT_TRUE(AdOverlay().visible);
    EXPECT_TRUE(AdOverlay().rewarded);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AdOverlay().visible);
    frames(10);
    EXPECT_EQ(calls, 1);
    // Always ready again: the next requests are all served.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(ads->PlayRewardAd([&](bool ok) { calls += ok ? 1 : 100; }));
        frame();
    }
    // One reward above plus six in the loop; a single failed one would push the sum past 100.
    EXPECT_EQ(calls, 7);
}

TEST_F(AdsTest, InstantRefusesASecondShowWhileOneIsOnScreen) {
    // Two requests in one frame: the second network is chosen, but the
    // screen is taken, so it reports a failed show and pays nothing.
    IAdsManager* ads = start(AdsMode::Instant);
    int calls = 0;
    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { calls += ok; }));
    setNetworkReady(AdsType::VEXOR, false);
    EXPECT_TRUE(ads->PlayRewardAd([&](bool ok) { calls += ok ? 10 : 100; }));
    frames(3);
    // The first show adds 1. The second callback would add 10 or 100, so 1 also proves that it
    // never ran, although its request returned true: true means a network was chosen, not that an
    // answer follows.
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsTest, LocalLoadsTakeASecondOrTwo) {
    IAdsManager* ads = start(AdsMode::Local);
    EXPECT_FALSE(ads->PlayRewardAd());
    EXPECT_FALSE(AdBanner().visible);
    seconds(0.9);
    auto& s = standIns();
    EXPECT_FALSE(s.Vungle().isAdvertAvailable(Config::VUNGLE_REWARD_ID));
    EXPECT_FALSE(s.Admob().isRewardedVideoReady());
    seconds(2.0);
    EXPECT_TRUE(s.Admob().isRewardedVideoReady());
    EXPECT_TRUE(s.Admob().isInterstitialReady());
    EXPECT_TRUE(s.Vungle().isAdvertAvailable(Config::VUNGLE_REWARD_ID));
    EXPECT_TRUE(AdBanner().visible);
    seconds(0.6);  // Vexor initialises first, then loads
    EXPECT_TRUE(s.Vexor().isReady("rewardedVideo"));
}

TEST_F(AdsTest, LocalShowsACountdownOverlayThatCompletesOrIsClosed) {
    IAdsManager* ads = start(AdsMode::Local);
    seconds(3);
    int paid = 0;
    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid += ok; }));
    // A reference to the live overlay state, so the checks below see it change without asking for
    // it again.
    const auto& o = AdOverlay();
    ASSERT_TRUE(o.visible);
    EXPECT_EQ(o.network, "VEXOR");
    EXPECT_EQ(o.placement, "rewardedVideo");
    EXPECT_TRUE(o.rewarded);
    EXPECT_DOUBLE_EQ(o.duration, 5.0);
    seconds(2);
    EXPECT_TRUE(o.visible);
    EXPECT_NEAR(o.seconds_left, 3.0, 0.05);
    EXPECT_EQ(paid, 0);
    // 2 s and 3.1 s make 5.1 s, just past the 5 s duration, so the ad has run to its end.
    seconds(3.1);
    EXPECT_FALSE(o.visible);
    EXPECT_EQ(paid, 1);

    // The second Vexor reward, closed halfway: skipped, nothing paid.
    seconds(3);
    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid += ok ? 10 : 100; }));
    seconds(1);
    EXPECT_FALSE(AdOverlay().HitsClose(0.5f, 0.5f));
    EXPECT_FALSE(standIns().Stage().Press(0.5f, 0.5f)) << "a press off the button does nothing";
    // Presses are fractions of the screen measured from the top left, and the button's corner is
    // its top left, so 0.01 further on both axes lies inside it.
    EXPECT_TRUE(standIns().Stage().Press(AdOverlayState::kCloseX + 0.01f, AdOverlayState::kCloseY + 0.01f));
    EXPECT_FALSE(AdOverlay().visible);
    // Waits past the point where the 5 s ad would have ended by itself, to catch a late payment.
    // The sum staying at 1 shows the callback was not even called with false, which would have
    // made it 101.
    seconds(10);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(PressAdClose()) << "nothing left to close";
}

TEST_F(AdsTest, LocalAdmobDoesNotReloadAfterItsRewardedVideo) {
    IAdsManager* ads = start(AdsMode::Local);
    seconds(3);
    // With Vexor empty the walk over the networks goes on to the next in order, which is Google.
    setNetworkReady(AdsType::VEXOR, false);
    int paid = 0;
    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid += ok; }));
    EXPECT_EQ(onScreen(), AdsType::GOOGLE);
    seconds(6);
    EXPECT_EQ(paid, 1);
    seconds(30);
    EXPECT_FALSE(ads->Sdk(AdsType::GOOGLE)->IsReady(IAdType::REWARD));
    EXPECT_TRUE(ads->Sdk(AdsType::VUNGLE)->IsReady(IAdType::REWARD)) << "Vungle caches again by itself";
    EXPECT_FALSE(ads->Sdk(AdsType::VEXOR)->IsReady(IAdType::REWARD)) << "forced empty stays empty";
}

TEST_F(AdsTest, ModeCanChangeWhileTheGameRuns) {
    IAdsManager* ads = start(AdsMode::Offline);
    EXPECT_FALSE(ads->PlayRewardAd());
    SetAdsMode(AdsMode::Instant);
    EXPECT_EQ(GetAdsMode(), AdsMode::Instant);
    // The manager made in Offline serves after one frame in Instant. The way back below needs no
    // frame: the request right after the switch is already refused.
    frame();
    int paid = 0;
    EXPECT_TRUE(ads->PlayRewardAd([&](bool ok) { paid += ok; }));
    frame();
    EXPECT_EQ(paid, 1);
    SetAdsMode(AdsMode::Offline);
    EXPECT_FALSE(ads->PlayRewardAd());
}

TEST_F(AdsTest, ScriptedFillsAndOutcomesDriveTheNetworks) {
    SetAdsMode(AdsMode::Local);
    auto& vungle = standIns().Vungle();
    const std::string reward(Config::VUNGLE_REWARD_ID);
    // Loads take their results from this list in order, so the first comes back empty and the
    // second fills. It is set before the manager exists, so that it already applies to the first
    // load.
    vungle.ScriptLoads(reward, {false, true});
    vungle.Settings().retryDelay = 1;
    IAdsManager* ads = CreateAdsManager();
    frame();
    // Long enough for the first load to end empty and, after the 1 s retry delay, for the second
    // to start but not to finish.
    seconds(2.6);
    EXPECT_FALSE(vungle.isAdvertAvailable(reward)) << "the first load did not fill";
    EXPECT_EQ(vungle.LoadsStarted(reward), 2) << "and it tries again by itself";
    seconds(3.1);
    EXPECT_TRUE(vungle.isAdvertAvailable(reward));

    setNetworkReady(AdsType::VEXOR, false);
    setNetworkReady(AdsType::GOOGLE, false);
    vungle.ScriptShows({ShowOutcome::Skipped, ShowOutcome::Failed, ShowOutcome::Completed});
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        // Puts an ad back by hand, so the next round need not wait for a load.
        vungle.SetReady(reward, true);
        ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid += ok; }));
        frames(2);
        EXPECT_FALSE(AdOverlay().visible) << "a scripted outcome ends the show on its first frame";
    }
    EXPECT_EQ(paid, 1) << "only the completed view pays";
}

TEST_F(AdsTest, FillRateDecidesLoadsAndTheDrawIsSeeded) {
    auto run = [&](uint64_t seed) {
        // Starts the second run from new singletons, so nothing drawn in the first run can shift
        // its results.
        Util::SingletonRegistry::resetAll();
        auto& s = AdClients::Instance().StandIns();
        s.Seed(seed);
        StandInSettings settings = StandInSettings::ForMode(AdsMode::Instant, true);
        settings.fillRate = 0.5;
        // Leaves the loop's own loadAd calls as the source of loads, one for each digit.
        settings.reloadsByItself = false;
        s.Vungle().Configure(settings);
        s.Vungle().init("app");
        // No manager exists here to drive the network, so the test ticks it.
        s.Vungle().Tick();
        std::string fills;
        for (int i = 0; i < 40; ++i) {
            s.Vungle().SetReady("p", false);
            s.Vungle().loadAd("p");
            fills += s.Vungle().isAdvertAvailable("p") ? '1' : '0';
        }
        return fills;
    };
    const std::string a = run(7), b = run(7);
    EXPECT_EQ(a, b);
    const auto ones = std::count(a.begin(), a.end(), '1');
    // 40 loads at a rate of 0.5 should fill about 20 times. The limits allow 9 to 31, more than
    // three standard deviations to either side.
    EXPECT_GT(ones, 8);
    EXPECT_LT(ones, 32);
}
