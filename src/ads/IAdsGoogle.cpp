/*
 * Drives the AdMob client and turns its named events into at most one payout per rewarded show.
 * OnCreate fetches the client and hooks up the handlers, OnRequest loads the ads, and OnPlayReward
 * arms mAction and mRewardPending, which HandleReward later clears. Without a client the adapter
 * stays idle and reports nothing ready.
 */
#include "ads/IAdsGoogle.h"

#include "ads/AdClients.h"
#include "ads/Config.h"
#include "ads/Utility.h"

namespace {
// Handlers hold the adapter weakly: the client may outlive it.
template <class Fn>
AdmobEventHandler bind(std::weak_ptr<IAds> self, Fn fn) {
    // The cast is sound because each caller passes the weak pointer of an IAdsGoogle. Once the
    // adapter is gone, lock() gives null and the event is dropped.
    return [self, fn](const std::string& eventName, const std::string& msg) {
        if (auto adapter = std::static_pointer_cast<IAdsGoogle>(self.lock())) ((*adapter).*fn)(eventName, msg);
    };
}
}  // namespace

void IAdsGoogle::OnCreate() {
    mAdmob = AdClients::Instance().Admob();
    if (!mAdmob) return;
    // Handlers go in before initSDK so that events raised during initialisation find them.
    // weak_from_this needs a shared owner, so OnCreate cannot be called from the constructor.
    mAdmob->setRewardVideoEventHandler(bind(weak_from_this(), &IAdsGoogle::HandleReward));
    mAdmob->setInterstitialEventHandler(bind(weak_from_this(), &IAdsGoogle::HandleInterstitial));
    mAdmob->setBannerEventHandler(bind(weak_from_this(), &IAdsGoogle::HandleBanner));
    mAdmob->initSDK(Config::GOOGLE_APP_ID, AdProperties{});
}

void IAdsGoogle::OnRequest() {
    if (!mAdmob) return;
    mAdmob->loadRewardedVideo(Config::GOOGLE_REWARD_ID);
    mAdmob->loadInterstitial(Config::GOOGLE_INTERSTITIAL_ID);
}

// VIDEO falls to the default, so the waterfall passes this network over for non-rewarded videos.
bool IAdsGoogle::IsReady(IAdType type) {
    if (!mAdmob) return false;
    switch (type) {
        case IAdType::INTERSTITIAL: return mAdmob->isInterstitialReady();
        case IAdType::REWARD: return mAdmob->isRewardedVideoReady();
        default: return false;
    }
}

void IAdsGoogle::OnPlayReward(RewardCallback callback) {
    const bool ready = IsReady(IAdType::REWARD);
    Utility::Log(TAG, std::string("OnPlayReward ready:") + BoolText(ready));
    if (!ready) return;
    // Armed before the show starts, so a report made from inside showRewardedVideo is already
    // matched to this callback.
    mAction = std::move(callback);
    mRewardPending = true;
    mAdmob->showRewardedVideo();
}

void IAdsGoogle::OnPlayInterteristal() {
    const bool ready = IsReady(IAdType::INTERSTITIAL);
    Utility::Log(TAG, std::string("OnPlayInterteristal ready:") + BoolText(ready));
    if (ready) mAdmob->showInterstitial();
}

void IAdsGoogle::OnPlayBanner() {
    if (mAdmob)
        mAdmob->showBannerRelative(Config::GOOGLE_BANNER_ID, AdSize::Banner, AdPosition::BOTTOM_CENTER, 0,
                                   kBannerName);
}

void IAdsGoogle::OnDestroy() {
    if (mAdmob) mAdmob->removeBanner(kBannerName);
}

void IAdsGoogle::HandleReward(const std::string& eventName, const std::string& msg) {
    Utility::Log(TAG, "HandleReward " + eventName + ":" + msg);
    // A show ends when it closes or fails to show: after that no report of
    // it pays. The client reports a watched video as rewarded before closed.
    if (eventName == AdmobEvents::kRewardFailedToShow || eventName == AdmobEvents::kRewardClosed) {
        mRewardPending = false;
        mAction = nullptr;
        return;
    }
    // One payout per rewarded show: a repeated or stray report finds
    // nothing pending.
    if (eventName != AdmobEvents::kRewarded || !mRewardPending) return;
    mRewardPending = false;
    // The state is emptied before the callback runs, because the callback may ask for another
    // rewarded show and arm both members again.
    RewardCallback action = std::move(mAction);
    mAction = nullptr;
    if (action) action(true);
}

void IAdsGoogle::HandleInterstitial(const std::string& eventName, const std::string& msg) {
    Utility::Log(TAG, "HandleInterstitial " + eventName + ":" + msg);
}

void IAdsGoogle::HandleBanner(const std::string& eventName, const std::string& msg) {
    Utility::Log(TAG, "HandleBanner " + eventName + ":" + msg);
}
