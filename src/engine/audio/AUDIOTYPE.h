#pragma once

// Kind of a sound, stored as an integer (AUDIOTYPE::BGM converts to 1). The
// game plays BGM and COM; UI and LOOP only choose a clip cache. The kinds sit
// inside the struct so that their short names stay out of the global scope.
struct AUDIOTYPE {
    enum : int {
        BGM = 1,   // music
        COM = 2,   // effect
        UI = 3,    // interface sound
        LOOP = 4,  // looping effect
    };
};
