// The pacing gates on the game clock, the banner cadence and the
// interstitial on returning from the background.
#include "ads_fixture.h"

namespace {
// Completes whatever is on screen and advances the game clock by s seconds.
void advance(zel::World& w, double s) {
    // The whole wait is one frame: 100 s costs a single update, where seconds(100) would run 6000
    // and bring banner requests with them.
    w.frame(static_cast<float>(s));
}
}  // namespace

// One row of the pacing table: the first ad must be accepted, the wait passes, and the second
// request must return what served says.
struct Gap {
    const char* first;   // "video", "interstitial" or "reward"
    double after;        // seconds of game clock between the two
    const char* second;
    bool served;
};

// Every row gets a new world from SetUp, so no gate time carries over from one row to the next.
class AdsPacing : public AdsTest, public ::testing::WithParamInterface<Gap> {};

TEST_P(AdsPacing, GateOnTheGameClock) {
    const Gap& g = GetParam();
    IAdsManager* ads = start();
    advance(world(), 100);  // the clock well away from 0, which means never
    // Any name other than the first two plays a reward ad, so the table has to spell them exactly.
    auto play = [&](const std::string& what) {
        if (what == "video") return ads->PlayVideoAd();
        if (what == "interstitial") return ads->PlayInterteristalAd();
        return ads->PlayRewardAd();
    };
    ASSERT_TRUE(play(g.first));
    advance(world(), g.after);
    // Opened after the first ad has played, so that only lines from the second request count.
    zel::log::Capture log;
    EXPECT_EQ(play(g.second), g.served);
    if (!g.served) { EXPECT_TRUE(log.lines().empty()) << "a paced refusal logs nothing"; }
}

// The rows close in on each limit from both sides. A video is refused 9 s after a video and served
// at 10.5; an interstitial is refused 59 s after a video and served at 61. Reward ads neither wait
// nor make others wait, hence the gaps of 0.1 s.
INSTANTIATE_TEST_SUITE_P(Ads, AdsPacing,
                         ::testing::Values(Gap{"interstitial", 5, "video", false},
                                           Gap{"interstitial", 11, "video", true},
                                           Gap{"video", 9, "video", false},
                                           Gap{"video", 10.5, "video", true},
                                           Gap{"video", 30, "interstitial", false},
                                           Gap{"video", 59, "interstitial", false},
                                           Gap{"video", 61, "interstitial", true},
                                           Gap{"interstitial", 30, "interstitial", false},
                                           Gap{"reward", 0.1, "interstitial", true},
                                           Gap{"reward", 0.1, "video", true},
                                           Gap{"video", 0.1, "reward", true}),
                         [](const auto& info) {
                             // Test names may not hold a decimal point, so the gap is given in
                             // tenths of a second: 10.5 becomes videoThenvideoAfter105ds.
                             return std::string(info.param.first) + "Then" + info.param.second + "After" +
                                    std::to_string(static_cast<int>(info.param.after * 10)) + "ds";
                         });

TEST_F(AdsTest, PacingFollowsTheGameClockNotRealTime) {
    IAdsManager* ads = start();
    advance(world(), 100);
    ASSERT_TRUE(ads->PlayVideoAd());
    world().clock().time_scale = 0;  // the game stands still
    // 1200 frames of 1/60 s are 20 s of real time, twice the video gap, yet the game clock has not
    // moved and the request is still refused.
    frames(60 * 20);
    EXPECT_FALSE(ads->PlayVideoAd());
    world().clock().time_scale = 1;
    seconds(11);
    EXPECT_TRUE(ads->PlayVideoAd());
}

TEST_F(AdsTest, RefusedRequestDoesNotStartTheGate) {
    IAdsManager* ads = start();
    advance(world(), 100);
    setNetworkReady(AdsType::GOOGLE, false);
    EXPECT_FALSE(ads->PlayInterteristalAd());
    // 0 stands for never, so the failed request has left no stamp and the video below is served at
    // once.
    EXPECT_EQ(ads->InterteristalTime(), 0);
    EXPECT_TRUE(ads->PlayVideoAd());
    // A video stamps the interstitial's time as well, which is what holds an interstitial back
    // after a video.
    EXPECT_NEAR(ads->InterteristalTime(), zel::time().time, 1e-9);
}

TEST_F(AdsTest, BannerOnTheFirstFrameThenEveryThousandFromFiveHundred) {
    SetAdsMode(AdsMode::Instant);
    zel::log::Capture log;
    IAdsManager* ads = CreateAdsManager();
    auto& admob = standIns().Admob();
    std::vector<uint64_t> bannerFrames;
    int64_t seen = 0;
    // 2600 frames reach the request at 2500 but not the next at 3500, so four are expected in all.
    for (int i = 0; i < 2600; ++i) {
        frame();
        if (admob.BannerRequests() != seen) {
            seen = admob.BannerRequests();
            bannerFrames.push_back(ads->LoopCount());
        }
    }
    // The first frame's request comes from start(), before its update counts it.
    EXPECT_EQ(bannerFrames, (std::vector<uint64_t>{1, 500, 1500, 2500}));
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.text == "[IADS]IAdsManager PlayBannerAd";
    EXPECT_EQ(lines, 4);
    const auto& banner = AdBanner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.name, "defaultBanner");
    EXPECT_EQ(banner.unit, Config::GOOGLE_BANNER_ID);
    EXPECT_EQ(banner.position, AdPosition::BOTTOM_CENTER);
    EXPECT_EQ(banner.size, AdSize::Banner);
    EXPECT_EQ(banner.margin, 0);
    // Later requests refresh the one banner instead of adding another, so this matches the four
    // requests.
    EXPECT_EQ(banner.refreshes, 4);
}

TEST_F(AdsTest, ReturningFromTheBackgroundShowsAnInterstitialAtMostOncePerMinute) {
    IAdsManager* ads = start();
    advance(world(), 100);
    zel::log::Capture log;
    ads->OnApplicationPause(false);  // a foreground without a background first
    EXPECT_EQ(onScreen(), AdsType::NONE);
    // The first value is the new state and the second the state before the call. With no pause
    // before it, a resume shows no ad.
    EXPECT_TRUE(log.contains("[IADS]IAdsManager OnApplicationPause False:False"));

    ads->OnApplicationPause(true);
    EXPECT_TRUE(ads->Paused());
    ads->OnApplicationPause(true);
    EXPECT_TRUE(log.contains("OnApplicationPause True:True"));
    ads->OnApplicationPause(false);
    EXPECT_TRUE(log.contains("OnApplicationPause False:True"));
    EXPECT_FALSE(ads->Paused());
    EXPECT_EQ(onScreen(), AdsType::GOOGLE);
    const int64_t shown = standIns().Admob().ShowsStarted(StandInAdmob::kInterstitial);
    EXPECT_EQ(shown, 1);
    // Gives the ad time to finish before the next pause.
    seconds(1);

    advance(world(), 30);
    ads->OnApplicationPause(true);
    ads->OnApplicationPause(false);
    EXPECT_EQ(standIns().Admob().ShowsStarted(StandInAdmob::kInterstitial), 1) << "within 60 s of the last one";

    // About 62 s have now passed since the interstitial. The refused return at about 31 s must not
    // have restarted the wait, or this one would be refused too.
    advance(world(), 31);
    ads->OnApplicationPause(true);
    ads->OnApplicationPause(false);
    EXPECT_EQ(standIns().Admob().ShowsStarted(StandInAdmob::kInterstitial), 2);
}
