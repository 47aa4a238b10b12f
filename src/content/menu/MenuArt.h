#pragma once
// The pictures of the main menu, its settings and help pages and the
// dialogs, drawn by code in the panels' look and registered by path. The
// switch icons and the help dots keep the paths their views ask for.
#include <string>

namespace menu_art {

inline constexpr const char* kSoundOn = "Texture/Ui/menu/sound_icon_1";
inline constexpr const char* kSoundOff = "Texture/Ui/menu/sound_icon_2";
inline constexpr const char* kShockOn = "Texture/Ui/menu/shock_icon_1";
inline constexpr const char* kShockOff = "Texture/Ui/menu/shock_icon_2";
inline constexpr const char* kDotCurrent = "Texture/UI/Help/point_2";
inline constexpr const char* kDotOther = "Texture/UI/Help/point_1";

inline constexpr const char* kTopBar = "Texture/Ui/menu/top_bar";        // white, tinted
inline constexpr const char* kBottomBar = "Texture/Ui/menu/bottom_bar";  // white, tinted
inline constexpr const char* kPill = "Texture/Ui/menu/pill";             // a button face, white, tinted
inline constexpr const char* kPlayIcon = "Texture/Ui/menu/icon_play";
inline constexpr const char* kLevelsIcon = "Texture/Ui/menu/icon_levels";
inline constexpr const char* kShopIcon = "Texture/Ui/menu/icon_shop";
inline constexpr const char* kSettingsIcon = "Texture/Ui/menu/icon_settings";
inline constexpr const char* kHelpIcon = "Texture/Ui/menu/icon_help";
inline constexpr const char* kCloseIcon = "Texture/Ui/menu/icon_close";
inline constexpr const char* kBackIcon = "Texture/Ui/menu/icon_back";
inline constexpr const char* kArrowIcon = "Texture/Ui/menu/icon_arrow";  // points right
inline constexpr const char* kTrophyIcon = "Texture/Ui/menu/icon_trophy";
inline constexpr const char* kSpinner = "Texture/Ui/menu/spinner";

// The help pages' pictures, in page order.
inline constexpr const char* kHelpSteer = "Texture/UI/Help/steer";
inline constexpr const char* kHelpTraps = "Texture/UI/Help/traps";
inline constexpr const char* kHelpPickups = "Texture/UI/Help/pickups";
inline constexpr const char* kHelpRevive = "Texture/UI/Help/revive";
inline constexpr const char* kHelpWheel = "Texture/UI/Help/wheel";

// Registers every picture above; calling it again changes nothing.
void Register();

}  // namespace menu_art
