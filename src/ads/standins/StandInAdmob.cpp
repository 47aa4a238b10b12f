/*
 * Maps AdMob-style calls onto three slots of the base network and turns load and show results into
 * named events for the reward, interstitial and banner handlers. Full-screen ads go from a load
 * through readiness to the shared stage. A banner skips the show step: its request waits in
 * pendingBanner_ and is copied to the stage when the load fills. Loads asked for before initSDK
 * has taken effect wait in the base class.
 */
#include "ads/standins/StandInAdmob.h"

void StandInAdmob::Emit(const AdmobEventHandler& h, std::string_view name, const std::string& msg) {
    if (h) h(std::string(name), msg);
}

void StandInAdmob::initSDK(std::string_view appId, const AdProperties&) {
    appId_ = std::string(appId);
    // Only the first call starts initialisation; a later one merely replaces the stored id.
    StartInit();
}

void StandInAdmob::loadRewardedVideo(std::string_view unitId) {
    rewardUnit_ = std::string(unitId);
    // There is one rewarded slot whatever the unit, so a request while it is loading or ready
    // records the new unit but starts no load.
    Load(kRewarded);
}

void StandInAdmob::loadInterstitial(std::string_view unitId) {
    interstitialUnit_ = std::string(unitId);
    Load(kInterstitial);
}

void StandInAdmob::OnLoadEnded(const std::string& slot, bool filled) {
    if (slot == kRewarded) {
        Emit(rewardHandler_, filled ? AdmobEvents::kRewardLoaded : AdmobEvents::kRewardFailedToLoad,
             filled ? "" : "No fill");
    } else if (slot == kInterstitial) {
        Emit(interstitialHandler_, filled ? AdmobEvents::kAdLoaded : AdmobEvents::kAdFailedToLoad,
             filled ? "" : "No fill");
    } else if (slot == kBanner) {
        // A banner is not used up like a full-screen ad: each fill replaces
        // the strip, and the next request loads afresh.
        SetReady(kBanner, false);
        // removeBanner may have withdrawn the request during the load; the result is then dropped
        // without an event.
        if (!bannerWanted_) return;
        bannerWanted_ = false;
        if (filled) {
            auto& b = stage_->Banner();
            // Copying pendingBanner_ overwrites the whole state, so the count is saved first:
            // after 3 refreshes this fill makes it 4. A load that does not fill leaves the current
            // strip alone.
            const int64_t refreshes = b.refreshes + 1;
            b = pendingBanner_;
            b.visible = true;
            b.refreshes = refreshes;
        }
        Emit(bannerHandler_, filled ? AdmobEvents::kAdLoaded : AdmobEvents::kAdFailedToLoad,
             filled ? "" : "No fill");
    }
}

void StandInAdmob::showRewardedVideo() {
    const bool shown = BeginShow(
        kRewarded, true,
        [this] {
            Emit(rewardHandler_, AdmobEvents::kRewardOpened);
            Emit(rewardHandler_, AdmobEvents::kRewardStarted);
        },
        [this](ShowOutcome outcome, double) {
            // The reward is reported before the close, so a handler that settles up on closing
            // already knows of it. An ad that ends neither completed nor failed sends only the
            // close event.
            if (outcome == ShowOutcome::Completed) Emit(rewardHandler_, AdmobEvents::kRewarded, "coins:1");
            if (outcome == ShowOutcome::Failed)
                Emit(rewardHandler_, AdmobEvents::kRewardFailedToShow, "Internal error");
            else
                Emit(rewardHandler_, AdmobEvents::kRewardClosed);
        });
    // Reported on a later frame's tick, so the caller's handler is not entered from inside this
    // call.
    if (!shown) Defer([this] { Emit(rewardHandler_, AdmobEvents::kRewardFailedToShow, "Ad not ready"); });
}

void StandInAdmob::showInterstitial() {
    const bool shown = BeginShow(
        kInterstitial, false, [this] { Emit(interstitialHandler_, AdmobEvents::kAdOpened); },
        [this](ShowOutcome outcome, double) {
            if (outcome == ShowOutcome::Failed)
                Emit(interstitialHandler_, AdmobEvents::kAdFailedToShow, "Internal error");
            else
                Emit(interstitialHandler_, AdmobEvents::kAdClosed);
        });
    if (!shown) Defer([this] { Emit(interstitialHandler_, AdmobEvents::kAdFailedToShow, "Ad not ready"); });
}

void StandInAdmob::showBannerRelative(std::string_view unitId, AdSize size, AdPosition position, int marginY,
                                      std::string_view instanceName) {
    ++bannerRequests_;
    pendingBanner_ = {};
    pendingBanner_.network = Network();
    pendingBanner_.unit = std::string(unitId);
    pendingBanner_.name = std::string(instanceName);
    pendingBanner_.size = size;
    pendingBanner_.position = position;
    pendingBanner_.margin = marginY;
    // Both the details and this flag must be set before Load, which can finish and call
    // OnLoadEnded before it returns. A second request during a load replaces the details, and the
    // running load then shows the newer banner.
    bannerWanted_ = true;
    Load(kBanner);
}

void StandInAdmob::removeBanner(std::string_view instanceName) {
    // The load itself runs on; clearing the flag only makes OnLoadEnded ignore its result.
    if (pendingBanner_.name == instanceName) bannerWanted_ = false;
    auto& b = stage_->Banner();
    if (b.visible && b.name == instanceName) {
        const int64_t refreshes = b.refreshes;
        b = {};
        b.refreshes = refreshes;
    }
}
