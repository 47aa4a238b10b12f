#pragma once

// Kind of a sound, stored as an integer. The game plays BGM and COM; UI and
// LOOP only choose a clip cache.
enum AUDIOTYPE : int {
    BGM = 1,   // music
    COM = 2,   // effect
    UI = 3,    // interface sound
    LOOP = 4,  // looping effect
};
