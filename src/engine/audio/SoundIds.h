#pragma once
// Every sound the game plays, by id. Each loads from "Audio/" + id.
#include <string_view>

namespace SoundIds {
inline constexpr std::string_view AudioPath = "Audio/";

// The run's music, looping. The loading screen starts it, sets it to level 0
// and stops it at once, so the clip is cached in silence; a run's start and a
// revive start it, the end of a run stops it.
inline constexpr std::string_view RunMusic = "10114";
// Menu, shop, level-select and settings buttons, the fail screen's buttons,
// the ball hitting a trap.
inline constexpr std::string_view ButtonTAp = "ButtonTAp";
// Pointer down on any control carrying OnButtonAudio.
inline constexpr std::string_view button = "button";
// The end of a level, the prize wheel coming to rest, the double reward.
inline constexpr std::string_view rewarded = "rewarded";
// The fail screen opening after the run raised the player's level.
inline constexpr std::string_view LevelComplete = "LevelComplete";
// A gem taken in a run, and a point gate passed.
inline constexpr std::string_view GemPickup = "GemPickup";
inline constexpr std::string_view PointPickup = "PointPickup";
// The fail panel celebrating an endless run that beat the best score.
inline constexpr std::string_view NewBest = "NewBest";
}  // namespace SoundIds
