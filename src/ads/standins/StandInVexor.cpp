#include "ads/standins/StandInVexor.h"

#include <utility>

#include "platform/log.h"

std::string ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "?";
}

void StandInVexor::initialize(std::string_view gameId, bool testMode) {
    ++initializeCalls_;
    // The call is already counted, but an unsupported client starts nothing and keeps its earlier
    // gameId_ and testMode_.
    if (!supported_) return;
    gameId_ = std::string(gameId);
    testMode_ = testMode;
    StartInit();
}

void StandInVexor::OnInitialized() {
    Load(kVideo);
    Load(kRewardedVideo);
}

void StandInVexor::show(std::string_view placementId, std::function<void(ShowResult)> resultCallback) {
    const std::string placement(placementId);
    const bool rewarded = placement == kRewardedVideo;
    auto report = [cb = resultCallback](ShowResult r) {
        if (cb) cb(r);
    };
    const bool shown = BeginShow(placement, rewarded, {}, [report](ShowOutcome outcome, double) {
        report(outcome == ShowOutcome::Completed ? ShowResult::Finished
               : outcome == ShowOutcome::Skipped ? ShowResult::Skipped
                                                  : ShowResult::Failed);
    });
    if (!shown) {
        zel::log::info("Vexor stand-in: placement '" + placement + "' could not be shown");
        // A refused show still owes the caller a result. It goes through Defer, and through
        // report, which tolerates an empty callback.
        Defer([report] { report(ShowResult::Failed); });
    }
}
