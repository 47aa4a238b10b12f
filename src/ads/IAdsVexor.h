#pragma once
// The Vexor network: rewarded videos on placement "rewardedVideo" and
// non-rewarded videos on "video"; no interstitial, no banner.
#include <cstdint>
#include <string_view>

#include "ads/IAds.h"
#include "ads/clients/VexorClient.h"

class IAdsVexor : public IAds {
public:
    static constexpr std::string_view TAG = "IAdsVexor";

    explicit IAdsVexor(int32_t count) : IAds(count) {}

    [[nodiscard]] AdsType GetSdk() const override { return AdsType::VEXOR; }
    void OnCreate() override;
    void OnRequest() override {}
    void OnPlayReward(RewardCallback callback) override;
    void OnPlayInterteristal() override {}
    void OnPlayVideo() override;
    void OnPlayBanner() override {}
    void OnDestroy() override {}
    [[nodiscard]] bool IsReady(IAdType type) override;

    // The result of the rewarded show on screen.
    void Handle(ShowResult result);

private:
    RewardCallback mAction;
    uint64_t mShowSerial = 0;   // the rewarded show whose result may pay out
};
