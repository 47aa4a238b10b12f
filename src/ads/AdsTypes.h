#pragma once
// The ad networks and the kinds of ad the orchestrator asks them for.
#include <cstdint>
#include <string>

enum class AdsType : int32_t {
    NONE = 0,
    VEXOR = 1,
    GOOGLE = 2,
    VUNGLE = 3,
    BYTE_DANCE = 4,  // no adapter: never enters the waterfall
};

enum class IAdType : int32_t {
    INTERSTITIAL = 0,
    VIDEO = 1,   // non-rewarded, skippable
    REWARD = 2,
};

// Log lines and storage keys carry the enumerator's name.
std::string ToString(AdsType type);
std::string ToString(IAdType type);
// Booleans in ad log lines read "True" / "False".
inline const char* BoolText(bool b) { return b ? "True" : "False"; }
