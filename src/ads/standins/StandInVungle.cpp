#include "ads/standins/StandInVungle.h"

#include "platform/log.h"

void StandInVungle::init(std::string_view appId) {
    appId_ = std::string(appId);
    StartInit();
}

void StandInVungle::OnInitialized() {
    // Loops over a copy: a handler that registers another one would otherwise grow the vector
    // under the loop. The newcomer first hears the next event.
    auto handlers = initialized_;
    for (auto& h : handlers)
        if (h) h();
}

void StandInVungle::OnLoadEnded(const std::string& slot, bool filled) {
    auto handlers = playable_;
    for (auto& h : handlers)
        if (h) h(slot, filled);
}

void StandInVungle::EmitFinished(const std::string& placementId, const AdFinishedEventArgs& args) {
    auto handlers = finished_;
    for (auto& h : handlers)
        if (h) h(placementId, args);
}

void StandInVungle::playAd(std::string_view placementId) {
    // An owned copy, because the callbacks below capture the name and a string_view could dangle
    // by then.
    const std::string placement(placementId);
    const bool shown = BeginShow(
        placement, rewarded_.count(placement) > 0,
        [this, placement] {
            auto handlers = started_;
            for (auto& h : handlers)
                if (h) h(placement);
        },
        [this, placement](ShowOutcome outcome, double watched) {
            AdFinishedEventArgs args;
            args.IsCompletedView = outcome == ShowOutcome::Completed;
            args.TimeWatched = outcome == ShowOutcome::Failed ? 0 : watched;
            EmitFinished(placement, args);
        });
    if (!shown) zel::log::info("Vungle stand-in: placement '" + placement + "' is not available");
}
