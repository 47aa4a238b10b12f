#pragma once
// The game's five sounds, synthesised on first load (see SoundContent.cpp for
// where they are registered). Each call builds the clip afresh.
#include <memory>

#include "platform/audio_output.h"

namespace sounds {

// "10114": the run's music. A 16-bar loop at 140 beats a minute (27.4 s,
// stereo): bass, arpeggiated chords, offbeat stabs, drums and a lead tune,
// with every tail wrapped round so the loop has no seam.
inline constexpr int kMusicBeatsPerMinute = 140;
inline constexpr int kMusicBars = 16;
std::shared_ptr<zel::AudioClip> run_music();

// "ButtonTAp": the crisp tap of the menu buttons, also heard when the ball
// hits a trap.
std::shared_ptr<zel::AudioClip> button_tap();
// "button": the soft press on any control that carries OnButtonAudio.
std::shared_ptr<zel::AudioClip> button_press();
// "rewarded": the jingle of a won level, a prize and the double reward.
std::shared_ptr<zel::AudioClip> reward_jingle();
// "LevelComplete": the fanfare of a player level gained.
std::shared_ptr<zel::AudioClip> level_fanfare();

}  // namespace sounds
