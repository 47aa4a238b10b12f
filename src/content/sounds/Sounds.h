#pragma once
// The game's sounds, synthesised when a sounding output first plays them
// (see SoundContent.cpp for where they are registered). Each call builds the
// clip afresh; the music's score and level are worked out once per process.
#include <cstddef>
#include <memory>

#include "platform/audio_output.h"

namespace sounds {

// "10114": the run's music. A 16-bar loop at 140 beats a minute (27.4 s,
// stereo): bass, arpeggiated chords, offbeat stabs, drums and a lead tune,
// every tail running on into the next time round so the loop has no seam.
// A streamed clip: its level is measured when it is made, its samples are
// made block by block as it plays.
inline constexpr int kMusicBeatsPerMinute = 140;
inline constexpr int kMusicBars = 16;
inline constexpr double kMusicSeconds = kMusicBars * 4 * 60.0 / kMusicBeatsPerMinute;
std::shared_ptr<zel::AudioClip> run_music();
// Starts working out the music's level on a thread of its own (a time round
// of synthesis), so that nothing waits for it: music made before the level
// is known keeps time in silence and sounds once it is. For a host with a
// sounding output; harmless to call again. Without it (or the slices
// below), the first run_music() works the level out before it returns.
void prepare_run_music();
// Blocks until the level is known, working it out here if nobody has begun.
void wait_for_run_music();
// For a host with no thread to spare (the page): the level is worked out a
// slice per call, at least `frames` of music each, instead of all at once
// when the music first plays, which held up the page's first frame. Music
// made meanwhile keeps time in silence and sounds once the level is known.
// True once it is. Main thread; once called, every later clip takes its
// level from here.
bool measure_run_music_in_slices(size_t frames);

// How long each of the others lasts, which the store's clips are timed by
// before (or without) their samples being made.
inline constexpr double kButtonTapSeconds = 0.16;
inline constexpr double kButtonPressSeconds = 0.09;
inline constexpr double kRewardJingleSeconds = 1.15;
inline constexpr double kLevelFanfareSeconds = 2.6;
inline constexpr double kGemChimeSeconds = 0.45;
inline constexpr double kPointTickSeconds = 0.22;
inline constexpr double kBestCheerSeconds = 1.6;

// "ButtonTAp": the crisp tap of the menu buttons, also heard when the ball
// hits a trap.
std::shared_ptr<zel::AudioClip> button_tap();
// "button": the soft press on any control that carries OnButtonAudio.
std::shared_ptr<zel::AudioClip> button_press();
// "rewarded": the jingle of a won level, a prize and the double reward.
std::shared_ptr<zel::AudioClip> reward_jingle();
// "LevelComplete": the fanfare of a player level gained.
std::shared_ptr<zel::AudioClip> level_fanfare();
// "GemPickup": a gem taken in a run.
std::shared_ptr<zel::AudioClip> gem_chime();
// "PointPickup": a point gate passed.
std::shared_ptr<zel::AudioClip> point_tick();
// "NewBest": the fail panel celebrating a new best score.
std::shared_ptr<zel::AudioClip> best_cheer();

}  // namespace sounds
