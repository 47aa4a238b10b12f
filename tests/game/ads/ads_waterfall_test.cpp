// Which network serves each of a run of mixed requests.
#include <set>

#include "ads_fixture.h"

namespace {

enum class Req { Reward, Video, Interstitial };

struct Step {
    Req req;
    // Networks that are down during this step; the others are set ready again.
    std::set<AdsType> notReady;
    AdsType served;  // NONE: refused
};

struct Row {
    // Becomes part of the generated test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::vector<Step> steps;
    std::vector<AdsType> orderAfter;
};

constexpr AdsType V = AdsType::VEXOR;
constexpr AdsType G = AdsType::GOOGLE;
constexpr AdsType U = AdsType::VUNGLE;
constexpr AdsType NONE = AdsType::NONE;

// Serving counts towards a network's run of two; the second serve resets its counter and sends it
// to the back of the order. The kinds row, traced: V twice gives G U V, the interstitial puts G at
// 1, the video passes G and puts U at 1, the reward is G's second and gives U V G, the next
// interstitial starts G again, and U's second gives V G U.
const std::vector<Row> kRows = {
    {"RewardsRotateInPairs",
     {{Req::Reward, {}, V}, {Req::Reward, {}, V}, {Req::Reward, {}, G}, {Req::Reward, {}, G},
      {Req::Reward, {}, U}, {Req::Reward, {}, U}, {Req::Reward, {}, V}},
     {V, G, U}},
    {"KindsShareOneRunAndUnservedKindsPassOver",
     {{Req::Video, {}, V}, {Req::Reward, {}, V}, {Req::Interstitial, {}, G}, {Req::Video, {}, U},
      {Req::Reward, {}, G}, {Req::Interstitial, {}, G}, {Req::Video, {}, U}},
     {V, G, U}},
    {"NotReadyNetworkKeepsItsPlaceAndCounter",
     {{Req::Reward, {V}, G}, {Req::Reward, {}, V}, {Req::Reward, {}, V}, {Req::Reward, {}, G},
      {Req::Reward, {}, U}},
     {U, V, G}},
    {"LastNetworkUpServesOnAcrossItsReset",
     {{Req::Reward, {V, G}, U}, {Req::Reward, {V, G}, U}, {Req::Reward, {V, G}, U},
      {Req::Reward, {V}, G}},
     {V, G, U}},
    {"NothingReadyRefusesEveryKind",
     {{Req::Reward, {V, G, U}, NONE}, {Req::Video, {V, G, U}, NONE}, {Req::Interstitial, {V, G, U}, NONE}},
     {V, G, U}},
    {"OnlyAdmobServesInterstitials",
     {{Req::Interstitial, {G}, NONE}, {Req::Interstitial, {}, G}, {Req::Interstitial, {}, G},
      {Req::Interstitial, {}, G}},
     {V, U, G}},
};

}  // namespace

// AdsTest is already a test fixture, so the parameter comes in through the interface;
// TestWithParam would bring in a second Test base.
class AdsWaterfallTable : public AdsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(AdsWaterfallTable, ServesInOrder) {
    const Row& row = GetParam();
    IAdsManager* ads = start(AdsMode::Instant);
    ASSERT_NE(ads, nullptr);
    int step = 0;
    for (const Step& s : row.steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        // Readiness is set anew for all three at each step, so a network down in one step is back
        // in the next unless it is listed again.
        for (AdsType t : {V, G, U}) setNetworkReady(t, s.notReady.count(t) == 0);
        int calls = 0;
        bool result = false;
        bool taken = false;
        switch (s.req) {
            case Req::Reward:
                // The callback writes to this step's locals by reference, so the ad has to
                // complete within the same iteration, which the long frame below sees to.
                taken = ads->PlayRewardAd([&](bool ok) {
                    ++calls;
                    result = ok;
                });
                break;
            case Req::Video: taken = ads->PlayVideoAd(); break;
            case Req::Interstitial: taken = ads->PlayInterteristalAd(); break;
        }
        EXPECT_EQ(taken, s.served != NONE);
        EXPECT_EQ(onScreen(), s.served);
        if (s.req == Req::Reward && s.served == NONE) {
            EXPECT_EQ(calls, 1) << "a refusal answers at once";
            EXPECT_FALSE(result);
        }
        // Past both pacing gates, and the shown ad completes.
        frame(61.0f);
        EXPECT_EQ(onScreen(), NONE);
        if (s.req == Req::Reward && s.served != NONE) {
            // One call over the whole step, so the callback may not fire both on showing and on
            // completion.
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(result);
        }
    }
    EXPECT_EQ(ads->Order(), row.orderAfter);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsWaterfallTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, WaterfallLogsEachNetworkWalkedAndTheReset) {
    IAdsManager* ads = start();
    setNetworkReady(AdsType::VEXOR, false);
    zel::log::Capture log;
    ASSERT_TRUE(ads->PlayRewardAd());
    EXPECT_TRUE(log.contains("[IADS]IAdsManager PlayRewardAd VEXOR:0/2"));
    EXPECT_TRUE(log.contains("[IADS]IAdsManager PlayRewardAd GOOGLE:0/2"));
    EXPECT_FALSE(log.contains("PlayRewardAd VUNGLE")) << "the walk stops at the chosen network";
    frame();
    setNetworkReady(AdsType::VEXOR, false);
    // Drops the first request's lines, so the checks below see the second request alone.
    log.clear();
    ASSERT_TRUE(ads->PlayRewardAd());
    EXPECT_TRUE(log.contains("[IADS]IAdsManager PlayRewardAd GOOGLE:1/2"));
    EXPECT_TRUE(log.contains("[IADS]IAdsManager PlayRewardAd reset GOOGLE"));
    for (const auto& l : log.lines())
        if (l.text.rfind("[IADS]", 0) == 0) { EXPECT_EQ(l.level, zel::log::Level::Error) << l.text; }
    // Google's second serve filled its run, so it went behind Vungle with its counter back at 0;
    // Vexor was passed over and stays first.
    EXPECT_EQ(ads->Order(), (std::vector<AdsType>{AdsType::VEXOR, AdsType::VUNGLE, AdsType::GOOGLE}));
    EXPECT_EQ(ads->Sdk(AdsType::GOOGLE)->GetIndex(), 0);
}

TEST_F(AdsTest, RefusedRewardWithoutCallbackJustAnswersFalse) {
    IAdsManager* ads = start(AdsMode::Offline);
    EXPECT_FALSE(ads->PlayRewardAd());
    EXPECT_FALSE(ads->PlayRewardAd(nullptr));
}

TEST_F(AdsTest, BannerDoesNotTouchTheRunCounters) {
    IAdsManager* ads = start();
    // Five is past the run of two, so banners that counted would move a network or leave a counter
    // above 0.
    for (int i = 0; i < 5; ++i) ads->PlayBannerAd();
    for (AdsType t : {AdsType::VEXOR, AdsType::GOOGLE, AdsType::VUNGLE}) EXPECT_EQ(ads->Sdk(t)->GetIndex(), 0);
    EXPECT_EQ(ads->Order(), (std::vector<AdsType>{AdsType::VEXOR, AdsType::GOOGLE, AdsType::VUNGLE}));
}
