#pragma once
// AdMob: rewarded videos, interstitials and the banner. It loads each
// full-screen ad once, on the orchestrator's first frame.
#include <memory>
#include <string>
#include <string_view>

#include "ads/IAds.h"
#include "ads/clients/AdmobClient.h"

class IAdsGoogle : public IAds {
public:
    static constexpr std::string_view TAG = "IAdsGoogle";
    static constexpr std::string_view kBannerName = "defaultBanner";

    explicit IAdsGoogle(int32_t count) : IAds(count) {}

    [[nodiscard]] AdsType GetSdk() const override { return AdsType::GOOGLE; }
    void OnCreate() override;
    void OnRequest() override;
    void OnPlayReward(RewardCallback callback) override;
    void OnPlayInterteristal() override;
    void OnPlayVideo() override {}
    void OnPlayBanner() override;
    void OnDestroy() override;
    [[nodiscard]] bool IsReady(IAdType type) override;

    void HandleReward(const std::string& eventName, const std::string& msg);
    void HandleInterstitial(const std::string& eventName, const std::string& msg);
    void HandleBanner(const std::string& eventName, const std::string& msg);

private:
    std::shared_ptr<IAdmobClient> mAdmob;
    RewardCallback mAction;
    // A rewarded show has been asked for and has not paid out, closed or failed yet.
    bool mRewardPending = false;
};
