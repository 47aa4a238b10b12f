/*
 * The adapters read the identifiers when they set up their clients and load or show ads;
 * IAdsManager::awake passes the run lengths to the adapters' constructors.
 */
#pragma once
// The compiled-in ad configuration: account identifiers and run lengths.
#include <string_view>

namespace Config {
inline constexpr std::string_view VEXOR_GAME_ID = "3318412";
// AdMob writes an app ID with "~" and an ad unit ID with "/", so the two kinds are not
// interchangeable.
inline constexpr std::string_view GOOGLE_APP_ID = "ca-app-pub-7301946203758812~5118342706";
inline constexpr std::string_view GOOGLE_REWARD_ID = "ca-app-pub-7301946203758812/2938470651";
inline constexpr std::string_view GOOGLE_INTERSTITIAL_ID = "ca-app-pub-7301946203758812/8492017365";
inline constexpr std::string_view GOOGLE_BANNER_ID = "ca-app-pub-7301946203758812/6640183922";
inline constexpr std::string_view VUNGLE_APP_ID = "5dbd6e2f1c8a4400148b2c31";
inline constexpr std::string_view VUNGLE_REWARD_ID = "REWARD-5739204";
inline constexpr std::string_view VUNGLE_INTERSTITIAL_ID = "VIDEO-8173552";
inline constexpr std::string_view BYTE_DANCE_REWARD_CODE_ID = "945017633";
inline constexpr std::string_view BYTE_DANCE_INTERSTITIAL_CODE_ID = "945017641";

// A run length of 2 means the network takes two requests, of whatever kinds, and then moves to the
// back of the waterfall.
inline constexpr int VEXOR_COUNT = 2;
inline constexpr int GOOGLE_COUNT = 2;
inline constexpr int VUNGLE_COUNT = 2;
inline constexpr int BYTE_DANCE_COUNT = 4;

// Kept for the date gate, which answers true without looking at it.
inline constexpr int AD_OPEN_DATE = 20191102;

inline constexpr std::string_view APP_ID = "";
inline constexpr std::string_view FACEBOOK_APP_KEY = "";
}  // namespace Config
