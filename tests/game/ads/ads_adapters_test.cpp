// The network adapters: what each report of a network client leads to.
#include "ads/IAdsGoogle.h"
#include "ads/IAdsVexor.h"
#include "ads/IAdsVungle.h"
#include "ads_fixture.h"

namespace {

// A Vexor client that holds on to every result callback, so a test can
// report late, twice, or out of order.
class HeldVexor : public IVexorClient {
public:
    // The defaults describe a usable network that nobody has started yet; tests change these
    // fields directly to steer the adapter.
    bool supported = true;
    bool initialized = false;
    bool ready = true;
    // Both lists grow by one entry per show(), so held[i] is the callback of the show named in
    // shown[i]. An entry can be an empty function and must not be called then.
    std::vector<std::function<void(ShowResult)>> held;
    std::vector<std::string> shown;

    bool isSupported() const override { return supported; }
    bool isInitialized() const override { return initialized; }
    void initialize(std::string_view, bool) override { initialized = true; }
    bool isReady(std::string_view) const override { return ready; }
    // Nothing ends the show by itself: it stays pending until a test calls the held callback. The
    // placement is copied because a string_view need not outlive the call.
    void show(std::string_view placementId, std::function<void(ShowResult)> cb) override {
        shown.emplace_back(placementId);
        held.push_back(std::move(cb));
    }
};

}  // namespace

TEST_F(AdsTest, CompletionReportsWithoutARequestPayNothing) {
    IAdsManager* ads = start();
    zel::log::Capture log;
    // The adapter logs the event type, a colon and the payload, which is why the payload is
    // expected at the end of the line below.
    standIns().Admob().EmitRewardEvent(AdmobEvents::kRewarded, "coins:1");
    standIns().Vungle().EmitFinished(std::string(Config::VUNGLE_REWARD_ID), {true, 5, false});
    EXPECT_TRUE(log.contains("[IADS]IAdsGoogle HandleReward onRewarded:coins:1"));
    EXPECT_TRUE(log.contains("[IADS]IAdsVungle onAdFinishedEvent:" + std::string(Config::VUNGLE_REWARD_ID)));
    // A refused request leaves nothing behind for a later report either.
    int paid = 0;
    for (AdsType t : {AdsType::VEXOR, AdsType::GOOGLE, AdsType::VUNGLE}) setNetworkReady(t, false);
    // With all three networks not ready the request returns false. Its callback must not be kept,
    // or the two reports that follow would raise paid.
    EXPECT_FALSE(ads->PlayRewardAd([&](bool ok) { paid += ok ? 1 : 0; }));
    standIns().Admob().EmitRewardEvent(AdmobEvents::kRewarded);
    standIns().Vungle().EmitFinished(std::string(Config::VUNGLE_REWARD_ID), {true, 5, false});
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsTest, ASecondReportForOneShowPaysOnce) {
    IAdsManager* ads = start();
    int paid = 0;
    // Adding ok gives 1 for a paid result and 0 for an unpaid one, so the counter tells payments,
    // not how often the callback ran.
    auto count = [&](bool ok) { paid += ok; };

    // With Vexor out, the request falls to Google; with Google out as well, further down, it falls
    // to Vungle. That way each adapter's handling of a double report gets its turn.
    setNetworkReady(AdsType::VEXOR, false);
    ASSERT_TRUE(ads->PlayRewardAd(count));
    ASSERT_EQ(onScreen(), AdsType::GOOGLE);
    frame();
    EXPECT_EQ(paid, 1);
    // The same event again, now with no show pending: paid would reach 2 here if the adapter kept
    // its callback after the first report.
    standIns().Admob().EmitRewardEvent(AdmobEvents::kRewarded);
    EXPECT_EQ(paid, 1);

    setNetworkReady(AdsType::VEXOR, false);
    setNetworkReady(AdsType::GOOGLE, false);
    ASSERT_TRUE(ads->PlayRewardAd(count));
    ASSERT_EQ(onScreen(), AdsType::VUNGLE);
    frame();
    EXPECT_EQ(paid, 2);
    standIns().Vungle().EmitFinished(std::string(Config::VUNGLE_REWARD_ID), {true, 5, false});
    EXPECT_EQ(paid, 2);
}

TEST_F(AdsTest, VungleNonRewardedVideoNeverPaysTheStoredReward) {
    IAdsManager* ads = start();
    world().frame(100);
    int paid = 0;
    setNetworkReady(AdsType::VEXOR, false);
    setNetworkReady(AdsType::GOOGLE, false);
    // A skipped reward leaves its callback with the adapter ...
    standIns().Vungle().ScriptShows({ShowOutcome::Skipped});
    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid += ok; }));
    frame();
    EXPECT_EQ(paid, 0) << "a skipped Vungle reward pays nothing";
    // ... and the next non-rewarded Vungle video ends with the same event.
    setNetworkReady(AdsType::VEXOR, false);
    ASSERT_TRUE(ads->PlayVideoAd());
    // Google does not serve the VIDEO kind, so with Vexor not ready the video goes to Vungle, the
    // adapter that still holds the skipped callback.
    ASSERT_EQ(onScreen(), AdsType::VUNGLE);
    frame();
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsTest, VexorPaysOnlyAFinishedResultOfTheShowOnScreen) {
    auto vexor = std::make_shared<HeldVexor>();
    AdClients::Instance().SetVexor(vexor);
    IAdsManager* ads = start();
    // One slot per request: a payment credited to the wrong show appears in the wrong slot.
    std::vector<int> paid(3, 0);

    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid[0] += ok; }));
    ASSERT_EQ(vexor->held.size(), 1u);
    EXPECT_EQ(vexor->shown[0], "rewardedVideo");
    // Skipped ends the show without pay, and that first result is final: the Finished that follows
    // for the same show changes nothing.
    vexor->held[0](ShowResult::Skipped);
    vexor->held[0](ShowResult::Finished);  // a second report for the same show
    EXPECT_EQ(paid[0], 0);

    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid[1] += ok; }));
    // The second show has had no result yet. Taking the other two networks out leaves Vexor for
    // the third request, so held gets its third entry and the second callback becomes outdated.
    setNetworkReady(AdsType::GOOGLE, false);
    setNetworkReady(AdsType::VUNGLE, false);
    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid[2] += ok; }));
    ASSERT_EQ(vexor->held.size(), 3u);
    vexor->held[1](ShowResult::Finished);  // late: the third show is the one on screen
    EXPECT_EQ(paid[1], 0);
    EXPECT_EQ(paid[2], 0);
    vexor->held[2](ShowResult::Finished);
    vexor->held[2](ShowResult::Finished);
    EXPECT_EQ(paid[2], 1);
    vexor->held[2](ShowResult::Failed);
    EXPECT_EQ(paid, (std::vector<int>{0, 0, 1}));
}

TEST_F(AdsTest, VexorNonRewardedVideoShowsWithoutAResultCallback) {
    auto vexor = std::make_shared<HeldVexor>();
    AdClients::Instance().SetVexor(vexor);
    IAdsManager* ads = start();
    world().frame(100);
    ASSERT_TRUE(ads->PlayVideoAd());
    ASSERT_EQ(vexor->shown, (std::vector<std::string>{"video"}));
    // An empty std::function converts to false: the adapter passes no callback, so a video has no
    // result that could pay anyone.
    EXPECT_FALSE(vexor->held[0]);
}

TEST_F(AdsTest, VexorStartUpChecks) {
    auto vexor = std::make_shared<HeldVexor>();
    vexor->supported = false;
    AdClients::Instance().SetVexor(vexor);
    zel::log::Capture log;
    start();
    EXPECT_TRUE(log.contains("[IADS]IAdsVexor Vexor Ads is not supported on the current runtime platform."));
    // On an unsupported platform the adapter logs and stops before it calls initialize().
    EXPECT_FALSE(vexor->initialized);

    vexor->supported = true;
    vexor->initialized = true;
    log.clear();
    // A separate adapter, created by hand, meets a client that is already running. The
    // orchestrator's adapter has had its OnCreate and would not repeat the check.
    auto adapter = std::make_shared<IAdsVexor>(2);
    adapter->OnCreate();
    EXPECT_TRUE(log.contains("[IADS]IAdsVexor Vexor Ads is already initialized."));
}

TEST_F(AdsTest, StandInVexorIsInitialisedWithTheGameIdInTestMode) {
    start();
    auto& v = standIns().Vexor();
    EXPECT_EQ(v.GameId(), Config::VEXOR_GAME_ID);
    EXPECT_TRUE(v.TestMode());
    EXPECT_EQ(standIns().Admob().AppId(), Config::GOOGLE_APP_ID);
    EXPECT_EQ(standIns().Admob().RewardUnit(), Config::GOOGLE_REWARD_ID);
    EXPECT_EQ(standIns().Admob().InterstitialUnit(), Config::GOOGLE_INTERSTITIAL_ID);
    EXPECT_EQ(standIns().Vungle().AppId(), Config::VUNGLE_APP_ID);
}

TEST_F(AdsTest, AdmobOtherRewardEventsAreOnlyLogged) {
    IAdsManager* ads = start();
    setNetworkReady(AdsType::VEXOR, false);
    int paid = 0;
    // A skipped show sends opened and closed but no rewarded event. Only the rewarded event pays,
    // so all the others may do no more than write a log line.
    standIns().Admob().ScriptShows({ShowOutcome::Skipped});
    zel::log::Capture log;
    ASSERT_TRUE(ads->PlayRewardAd([&](bool ok) { paid += ok; }));
    frame();
    EXPECT_TRUE(log.contains("[IADS]IAdsGoogle HandleReward onRewardedVideoAdOpened:"));
    EXPECT_TRUE(log.contains("[IADS]IAdsGoogle HandleReward onRewardedVideoAdClosed:"));
    standIns().Admob().EmitRewardEvent(AdmobEvents::kRewardStarted);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsTest, AdapterAskedToPlayWhenNotReadyOnlyLogs) {
    start();
    setNetworkReady(AdsType::GOOGLE, false);
    // This adapter is driven directly instead of through the orchestrator, which would pass the
    // request on to another network.
    auto google = std::make_shared<IAdsGoogle>(2);
    google->OnCreate();
    int calls = 0;
    zel::log::Capture log;
    google->OnPlayReward([&](bool) { ++calls; });
    google->OnPlayInterteristal();
    EXPECT_TRUE(log.contains("[IADS]IAdsGoogle OnPlayReward ready:False"));
    EXPECT_TRUE(log.contains("[IADS]IAdsGoogle OnPlayInterteristal ready:False"));
    // A few frames give a request that was wrongly queued the time to start its show.
    frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(standIns().Admob().ShowsStarted(StandInAdmob::kRewarded), 0);
    // A report that comes anyway finds no show of this adapter pending.
    standIns().Admob().SetReady(StandInAdmob::kRewarded, true);
    standIns().Admob().EmitRewardEvent(AdmobEvents::kRewarded);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, EachAdapterServesOnlyItsKinds) {
    IAdsManager* ads = start();
    struct Case {
        AdsType network;
        IAdType kind;
        bool served;
    };
    const Case cases[] = {
        {AdsType::VEXOR, IAdType::REWARD, true},         {AdsType::VEXOR, IAdType::VIDEO, true},
        {AdsType::VEXOR, IAdType::INTERSTITIAL, false},  {AdsType::GOOGLE, IAdType::REWARD, true},
        {AdsType::GOOGLE, IAdType::VIDEO, false},        {AdsType::GOOGLE, IAdType::INTERSTITIAL, true},
        {AdsType::VUNGLE, IAdType::REWARD, true},        {AdsType::VUNGLE, IAdType::VIDEO, true},
        {AdsType::VUNGLE, IAdType::INTERSTITIAL, false},
    };
    // Placements are ready after start(), so a false answer here means that the adapter does not
    // serve that kind. The message names the pair, as the loop goes on after a failure.
    for (const auto& c : cases)
        EXPECT_EQ(ads->Sdk(c.network)->IsReady(c.kind), c.served) << ToString(c.network) << " " << ToString(c.kind);
}

TEST_F(AdsTest, VungleLogsItsClientEvents) {
    // The capture has to exist before start(), because the initialise and playable events are
    // logged during start-up.
    zel::log::Capture log;
    IAdsManager* ads = start();
    EXPECT_TRUE(log.contains("[IADS]IAdsVungle onInitializeEvent"));
    EXPECT_TRUE(log.contains("[IADS]IAdsVungle adPlayableEvent:True"));
    setNetworkReady(AdsType::VEXOR, false);
    setNetworkReady(AdsType::GOOGLE, false);
    ASSERT_TRUE(ads->PlayRewardAd());
    frame();
    EXPECT_TRUE(log.contains("[IADS]IAdsVungle OnPlayReward ready:True"));
    EXPECT_TRUE(log.contains("[IADS]IAdsVungle onAdStartedEvent:" + std::string(Config::VUNGLE_REWARD_ID)));
    EXPECT_TRUE(log.contains("[IADS]IAdsVungle onAdFinishedEvent:" + std::string(Config::VUNGLE_REWARD_ID)));
}

TEST_F(AdsTest, DestroyingTheOrchestratorTakesTheBannerDown) {
    IAdsManager* ads = start();
    ASSERT_TRUE(AdBanner().visible);
    ASSERT_EQ(IAdsManager::instance.get(), ads);
    zel::destroy(ads->game_object());
    // The destroy takes effect by the end of this frame; only then is the banner gone and the
    // instance null.
    frame();
    EXPECT_FALSE(AdBanner().visible);
    EXPECT_EQ(IAdsManager::instance.get(), nullptr);
    // Clients outlive the adapters: a late report reaches nothing.
    standIns().Admob().EmitRewardEvent(AdmobEvents::kRewarded);
    standIns().Vungle().EmitFinished(std::string(Config::VUNGLE_REWARD_ID), {true, 1, false});
}

TEST_F(AdsTest, DroppingTheManagersUnderALiveOrchestratorIsSafe) {
    IAdsManager* ads = start();
    // The show is left running, so the managers go away while an ad is still pending.
    ASSERT_TRUE(ads->PlayRewardAd());
    // This drops the client registry before the world, the reverse of the order in TearDown, where
    // the world goes first.
    Util::SingletonRegistry::resetAll();
    // The adapters still hold their clients; the shutdown removes the banner
    // of the client they hold, not of the new stand-ins.
    world_.reset();
    EXPECT_FALSE(AdBanner().visible);
}
