#pragma once
// Vungle: a rewarded placement and a non-rewarded video placement.
#include <string>
#include <string_view>

#include "ads/IAds.h"
#include "ads/clients/VungleClient.h"

class IAdsVungle : public IAds {
public:
    static constexpr std::string_view TAG = "IAdsVungle";

    explicit IAdsVungle(int32_t count) : IAds(count) {}

    [[nodiscard]] AdsType GetSdk() const override { return AdsType::VUNGLE; }
    void OnCreate() override;
    void OnRequest() override;
    void OnPlayReward(RewardCallback callback) override;
    void OnPlayInterteristal() override {}
    void OnPlayVideo() override;
    void OnPlayBanner() override {}
    void OnDestroy() override {}
    [[nodiscard]] bool IsReady(IAdType type) override;

    void OnAdStarted(const std::string& placementId);
    void OnAdFinished(const std::string& placementId, const AdFinishedEventArgs& args);

private:
    // Asked for, not started yet: nothing may pay it.
    RewardCallback mRequested;
    // The started rewarded show's callback, until that show ends.
    RewardCallback mAction;
    bool mRewardPending = false;
};
