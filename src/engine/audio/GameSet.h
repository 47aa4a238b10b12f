#pragma once

// The audio levels the facade passes to its players. Fixed at start-up; no
// code changes them and nothing stores them.
struct GameSet {
    // Handed to the source as it stands; the output clamps it to 1, so the
    // music plays at full level.
    static inline float m_gameMusicVolume = 5.0f;
    // 0 or less silences every effect.
    static inline float m_toggleMusicEffect = 1.0f;
};
