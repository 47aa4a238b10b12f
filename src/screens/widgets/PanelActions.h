#pragma once
// What the run scene's panels ask of the ad orchestrator, in one place so a
// panel never has to care whether the orchestrator exists yet.
#include <string_view>

#include "ads/IAds.h"

namespace PanelActions {

// The analytics event name with its one parameter {name: "1"}. Without an
// orchestrator the event is dropped with a warning line.
void LogClick(std::string_view name);

// A rewarded video. Without an orchestrator the request is refused at once,
// as when no network can serve it: callback(false).
// With a toast saying kVideoSkipped when the video is skipped before its end.
void PlayRewardAd(RewardCallback callback);
inline constexpr const char* kVideoSkipped = "Video skipped: no reward";

// The way home from a run: an endless run's gems go into the balance and are
// reported to the achievements (kind 4); a level pays nothing.
void PayRunGems();

}  // namespace PanelActions
