/*
 * Turns both ad enums into the enumerator's name, and a value outside the enum into its decimal
 * number.
 */
#include "ads/AdsTypes.h"

std::string ToString(AdsType type) {
    switch (type) {
        case AdsType::NONE: return "NONE";
        case AdsType::VEXOR: return "VEXOR";
        case AdsType::GOOGLE: return "GOOGLE";
        case AdsType::VUNGLE: return "VUNGLE";
        case AdsType::BYTE_DANCE: return "BYTE_DANCE";
    }
    // Reached only by a value cast from an integer: 7 as an AdsType gives "7".
    return std::to_string(static_cast<int32_t>(type));
}

std::string ToString(IAdType type) {
    switch (type) {
        case IAdType::INTERSTITIAL: return "INTERSTITIAL";
        case IAdType::VIDEO: return "VIDEO";
        case IAdType::REWARD: return "REWARD";
    }
    return std::to_string(static_cast<int32_t>(type));
}
