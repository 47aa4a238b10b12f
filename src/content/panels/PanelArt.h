#pragma once
// The pictures of the run scene's panels and of its start hint, drawn by
// code and registered in the resource store by path. The two button
// pictures keep the paths the fail screen asks for, the hint lives under
// "Texture/Ui/run/", the rest under "Texture/Ui/panels/".
#include <memory>
#include <string>

#include "platform/ui/sprite.h"

namespace panel_art {

inline constexpr const char* kReviveButton = "ui/en/saveme";
inline constexpr const char* kHomeButton = "ui/en/restart";
inline constexpr const char* kCard = "Texture/Ui/panels/card";          // the panels' background, white
inline constexpr const char* kMask = "Texture/Ui/panels/mask";          // one white pixel, tinted dark
inline constexpr const char* kRoundButton = "Texture/Ui/panels/round";  // a disc, tinted per button
inline constexpr const char* kLevelUpIcon = "Texture/Ui/panels/levelup";
inline constexpr const char* kShareIcon = "Texture/Ui/panels/share";
inline constexpr const char* kWheelIcon = "Texture/Ui/panels/wheel_entry";
inline constexpr const char* kWheelCover = "Texture/Ui/panels/wheel_cover";
inline constexpr const char* kLevelBurst = "Texture/Ui/panels/level_burst";
inline constexpr const char* kBar = "Texture/Ui/panels/bar";            // a rounded bar, tinted
inline constexpr const char* kWheel = "Texture/Ui/panels/wheel";
inline constexpr const char* kPointer = "Texture/Ui/panels/pointer";
inline constexpr const char* kHub = "Texture/Ui/panels/hub";
inline constexpr const char* kGem = "Texture/Ui/panels/gem";
inline constexpr const char* kDoubleButton = "Texture/Ui/panels/double";
inline constexpr const char* kFinger = "Texture/Ui/run/finger";  // the drag hint of a level's start

// Registers every picture above; calling it again changes nothing.
void Register();

// The panels' background painted at exactly w x h pixels, so its corners
// keep their round shape at any size (kCard stretched would turn them into
// ellipses). Painted once per size.
std::shared_ptr<zel::Sprite> Card(int w, int h);

// The sprite at path (registering the pictures first), or null.
std::shared_ptr<zel::Sprite> Load(const std::string& path);

}  // namespace panel_art
