#include "ads/IAdsVungle.h"

#include <memory>

#include "ads/AdClients.h"
#include "ads/Config.h"
#include "ads/Utility.h"

void IAdsVungle::OnCreate() {
    auto& vungle = AdClients::Instance().Vungle();
    vungle.init(Config::VUNGLE_APP_ID);
    std::weak_ptr<IAds> self = weak_from_this();
    vungle.onAdStartedEvent([self](const std::string& placementId) {
        if (auto adapter = std::static_pointer_cast<IAdsVungle>(self.lock())) adapter->OnAdStarted(placementId);
    });
    vungle.onAdFinishedEvent([self](const std::string& placementId, const AdFinishedEventArgs& args) {
        if (auto adapter = std::static_pointer_cast<IAdsVungle>(self.lock())) adapter->OnAdFinished(placementId, args);
    });
    vungle.adPlayableEvent([self](const std::string&, bool playable) {
        if (self.lock()) Utility::Log(TAG, std::string("adPlayableEvent:") + BoolText(playable));
    });
    vungle.onInitializeEvent([self] {
        if (self.lock()) Utility::Log(TAG, "onInitializeEvent");
    });
}

void IAdsVungle::OnRequest() {
    auto& vungle = AdClients::Instance().Vungle();
    vungle.loadAd(Config::VUNGLE_REWARD_ID);
    vungle.loadAd(Config::VUNGLE_INTERSTITIAL_ID);
}

bool IAdsVungle::IsReady(IAdType type) {
    auto& vungle = AdClients::Instance().Vungle();
    switch (type) {
        case IAdType::VIDEO: return vungle.isAdvertAvailable(Config::VUNGLE_INTERSTITIAL_ID);
        case IAdType::REWARD: return vungle.isAdvertAvailable(Config::VUNGLE_REWARD_ID);
        default: return false;
    }
}

void IAdsVungle::OnPlayReward(RewardCallback callback) {
    const bool ready = IsReady(IAdType::REWARD);
    Utility::Log(TAG, std::string("OnPlayReward ready:") + BoolText(ready));
    // The client says nothing when it refuses a play (another ad on screen),
    // so the callback waits for the show to start before anything may pay it;
    // a later request, or any end of the placement, drops it.
    mRequested = nullptr;
    if (!ready) return;
    mRequested = std::move(callback);
    AdClients::Instance().Vungle().playAd(Config::VUNGLE_REWARD_ID);
}

void IAdsVungle::OnPlayVideo() {
    const bool ready = IsReady(IAdType::VIDEO);
    Utility::Log(TAG, std::string("OnPlayInterteristal ready:") + BoolText(ready));
    if (ready) AdClients::Instance().Vungle().playAd(Config::VUNGLE_INTERSTITIAL_ID);
}

void IAdsVungle::OnAdStarted(const std::string& placementId) {
    Utility::Log(TAG, "onAdStartedEvent:" + placementId);
    if (placementId != Config::VUNGLE_REWARD_ID || !mRequested) return;
    mAction = std::move(mRequested);
    mRequested = nullptr;
    mRewardPending = true;
}

void IAdsVungle::OnAdFinished(const std::string& placementId, const AdFinishedEventArgs& args) {
    Utility::Log(TAG, "onAdFinishedEvent:" + placementId);
    // Only the end of the rewarded placement's pending show can pay, once,
    // and only when it was watched to the end: the non-rewarded video ends
    // with the same event.
    if (placementId != Config::VUNGLE_REWARD_ID) return;
    mRequested = nullptr;
    if (!mRewardPending) return;
    mRewardPending = false;
    RewardCallback action = std::move(mAction);
    mAction = nullptr;
    if (args.IsCompletedView && action) action(true);
}
