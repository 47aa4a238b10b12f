#pragma once
// The ad orchestrator: one component for the life of the app. It keeps the
// networks in a live order (the waterfall) in which each serves a short run
// of requests before the next one comes first, paces the non-rewarded ads,
// keeps the banner up and forwards analytics events.
//
// The host calls OnApplicationPause when the window goes to or comes back
// from the background. Screens reach it through IAdsManager::instance, which
// reads null before it exists and after it is gone.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "ads/AdsTypes.h"
#include "ads/IAds.h"
#include "ads/clients/AnalyticsClient.h"
#include "platform/object.h"

class IAdsManager : public zel::Component {
public:
    static constexpr std::string_view TAG = "IAdsManager";
    static constexpr std::array<AdsType, 3> AD_ORDER{AdsType::VEXOR, AdsType::GOOGLE, AdsType::VUNGLE};
    static constexpr double kVideoGapSeconds = 10;
    static constexpr double kInterstitialGapSeconds = 60;
    static constexpr int64_t kBannerEvery = 1000;
    static constexpr int64_t kBannerPhase = 500;

    static inline zel::Ref<IAdsManager> instance;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    void OnApplicationPause(bool pause);

    // True when a network took the request. Refused: callback(false) at once.
    // Taken: callback(true) later, once, when that show is watched to the
    // end; a skipped or failed show calls nothing.
    bool PlayRewardAd(RewardCallback callback = nullptr);
    // Refused (false, nothing logged) within 10 s of the last interstitial or video.
    bool PlayVideoAd();
    // Refused (false, nothing logged) within 60 s of the last interstitial or video.
    bool PlayInterteristalAd();
    void PlayBannerAd();

    void logEvent(std::string_view eventname, const EventParams& parameters);

    void OnClickTestReward() { PlayRewardAd(); }
    void OnClickTestInterteristal() { PlayInterteristalAd(); }
    void OnClickTestBanner() { PlayBannerAd(); }

    [[nodiscard]] bool CheckBuildDate() const { return true; }

    // A per-day tally in key-value storage under "ads_" + the kind's name.
    void SaveAdCount(IAdType type);
    [[nodiscard]] int LoadAdCount(IAdType type) const;
    // Today as the counter writes it: yyyymmdd.
    [[nodiscard]] static std::string TodayStamp();

    void OnFBInitComplete();
    void OnFBHideVexor(bool isGameShown) {}

    // For the host and tests: the live waterfall, head first.
    [[nodiscard]] std::vector<AdsType> Order() const;
    [[nodiscard]] IAds* Sdk(AdsType type) const;
    [[nodiscard]] double InterteristalTime() const { return mInterteristalTime; }
    [[nodiscard]] int64_t LoopCount() const { return mLoopCount; }
    [[nodiscard]] bool Paused() const { return mPause; }

private:
    void RequestPermission();
    void Register(std::shared_ptr<IAds> ads);
    // Steps 2-4 of a request: the chosen adapter, its counter advanced, or null.
    IAds* Choose(IAdType kind, std::string_view name);
    [[nodiscard]] bool Paced(double gap) const;

    std::map<AdsType, std::shared_ptr<IAds>> mAdsSdk;
    std::vector<std::shared_ptr<IAds>> mRegistration;  // mAdsSdk in registration order
    std::vector<std::shared_ptr<IAds>> mAdOrder;
    double mInterteristalTime = 0;  // game-clock seconds; 0 = never
    int64_t mLoopCount = 0;
    bool mPause = false;
};
