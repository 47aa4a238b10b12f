#pragma once
// The player's options beyond the profile's two switches: the volumes, the
// steering's sensitivity, the text size, reduced motion and the colour-blind
// palette. Each lives under a store key of its own, beside the profile
// ("SaveData", which holds none of them), and each set reaches disk at once.
// A stored value out of range reads as the nearest one in range; one of the
// wrong kind reads as the default. Main thread only.
#include <cstdint>

namespace Options {

inline constexpr const char* kMusicKey = "MusicVolume";
inline constexpr const char* kEffectsKey = "EffectsVolume";
inline constexpr const char* kSensitivityKey = "Sensitivity";
inline constexpr const char* kTextSizeKey = "TextSize";
inline constexpr const char* kReducedMotionKey = "ReducedMotion";
inline constexpr const char* kPaletteKey = "ColourBlindPalette";

// 0 (silent) to 1 (as made); both start at 1. The sound switch mutes both.
[[nodiscard]] float MusicVolume();
bool SetMusicVolume(float v);
[[nodiscard]] float EffectsVolume();
bool SetEffectsVolume(float v);

// The steering's sensitivity on a scale of 0 to 1; the middle, 0.5, is the
// game's own 0.35 degrees per pixel, the ends half and twice that.
inline constexpr float kBaseDegreesPerPixel = 0.35f;
[[nodiscard]] float Sensitivity();
bool SetSensitivity(float v);
[[nodiscard]] float DegreesPerPixel(float sensitivity);

// Text size in percent: one of kTextSizes.
inline constexpr int32_t kTextSizes[] = {100, 125, 150};
[[nodiscard]] int32_t TextSize();
bool SetTextSize(int32_t percent);

// No camera shake, no flashes, gentler page animations.
[[nodiscard]] bool ReducedMotion();
bool SetReducedMotion(bool on);

// Traps in colours that stay apart from every tube for colour-blind eyes.
[[nodiscard]] bool ColourBlindPalette();
bool SetColourBlindPalette(bool on);

// Hands the stored options to what plays them: the volumes to the sound
// facade, the text size to every label. The game manager calls it as the
// game starts; the settings page after each change.
void Apply();

}  // namespace Options
