#pragma once
// An AdMob client of our own: one rewarded video, one interstitial and named
// banners. In normal play it does not reload after a show, as the real
// client does not; the instant mode reloads at once so it is always ready.
#include <string>

#include "ads/clients/AdmobClient.h"
#include "ads/standins/StandInNetwork.h"

class StandInAdmob : public IAdmobClient, public StandInNetwork {
public:
    static constexpr const char* kRewarded = "rewarded";
    static constexpr const char* kInterstitial = "interstitial";
    static constexpr const char* kBanner = "banner";

    StandInAdmob(std::shared_ptr<AdStage> stage, uint64_t seed) : StandInNetwork("GOOGLE", std::move(stage), seed) {}

    void setRewardVideoEventHandler(AdmobEventHandler handler) override { rewardHandler_ = std::move(handler); }
    void setInterstitialEventHandler(AdmobEventHandler handler) override {
        interstitialHandler_ = std::move(handler);
    }
    void setBannerEventHandler(AdmobEventHandler handler) override { bannerHandler_ = std::move(handler); }
    void initSDK(std::string_view appId, const AdProperties& properties) override;
    void loadRewardedVideo(std::string_view unitId) override;
    void loadInterstitial(std::string_view unitId) override;
    [[nodiscard]] bool isRewardedVideoReady() const override { return Ready(kRewarded); }
    [[nodiscard]] bool isInterstitialReady() const override { return Ready(kInterstitial); }
    void showRewardedVideo() override;
    void showInterstitial() override;
    void showBannerRelative(std::string_view unitId, AdSize size, AdPosition position, int marginY,
                            std::string_view instanceName) override;
    void removeBanner(std::string_view instanceName) override;

    [[nodiscard]] const std::string& AppId() const { return appId_; }
    [[nodiscard]] const std::string& RewardUnit() const { return rewardUnit_; }
    [[nodiscard]] const std::string& InterstitialUnit() const { return interstitialUnit_; }
    [[nodiscard]] int64_t BannerRequests() const { return bannerRequests_; }
    // Raises a rewarded-video event as the client would, for tests of late
    // or repeated reports.
    void EmitRewardEvent(std::string_view eventName, const std::string& msg = {}) {
        Emit(rewardHandler_, eventName, msg);
    }

protected:
    void OnLoadEnded(const std::string& slot, bool filled) override;

private:
    static void Emit(const AdmobEventHandler& h, std::string_view name, const std::string& msg = {});

    AdmobEventHandler rewardHandler_, interstitialHandler_, bannerHandler_;
    std::string appId_, rewardUnit_, interstitialUnit_;
    AdBannerState pendingBanner_;
    bool bannerWanted_ = false;
    int64_t bannerRequests_ = 0;
};
