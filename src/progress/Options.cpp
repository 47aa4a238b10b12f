/*
 * Reads and writes the player's options through LocalDataManager, forcing each number into range
 * both when it is stored and when it is read. Nothing is cached here, so each getter asks the
 * store again. The setters only store; Apply() then passes the volumes and the text size on.
 */
#include "progress/Options.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioManager.h"
#include "platform/ui/text.h"
#include "progress/LocalDataManager.h"

namespace Options {
namespace {

float unit(const char* key, float fallback) {
    const float v = LocalDataManager::Instance().getFloatValue(key, fallback);
    // The finite check comes first because std::clamp hands a NaN back unchanged.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

bool setUnit(const char* key, float v) {
    return LocalDataManager::Instance().setFloatgValue(key, std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f);
}

// Takes int64_t so that s - v cannot overflow for an extreme int32_t. 112 gives 100 (12 away
// against 13), 113 gives 125.
int32_t nearestSize(int64_t v) {
    int32_t best = kTextSizes[0];
    for (int32_t s : kTextSizes)
        if (std::abs(s - v) < std::abs(best - v)) best = s;
    return best;
}

}  // namespace

float MusicVolume() { return unit(kMusicKey, 1.0f); }
bool SetMusicVolume(float v) { return setUnit(kMusicKey, v); }
float EffectsVolume() { return unit(kEffectsKey, 1.0f); }
bool SetEffectsVolume(float v) { return setUnit(kEffectsKey, v); }

float Sensitivity() { return unit(kSensitivityKey, 0.5f); }
bool SetSensitivity(float v) { return setUnit(kSensitivityKey, v); }
// The exponent runs from -1 to 1: 0 gives 0.175, 0.5 gives 0.35 and 1 gives 0.7, so equal steps of
// the setting multiply the speed by equal factors.
float DegreesPerPixel(float sensitivity) {
    return kBaseDegreesPerPixel * std::exp2(2.0f * std::clamp(sensitivity, 0.0f, 1.0f) - 1.0f);
}

int32_t TextSize() { return nearestSize(LocalDataManager::Instance().getIntValue(kTextSizeKey, kTextSizes[0])); }
bool SetTextSize(int32_t percent) {
    return LocalDataManager::Instance().setIntValue(kTextSizeKey, nearestSize(percent));
}

bool ReducedMotion() { return LocalDataManager::Instance().getBoolValue(kReducedMotionKey, false); }
bool SetReducedMotion(bool on) { return LocalDataManager::Instance().setBoolValue(kReducedMotionKey, on); }

bool ColourBlindPalette() { return LocalDataManager::Instance().getBoolValue(kPaletteKey, false); }
bool SetColourBlindPalette(bool on) { return LocalDataManager::Instance().setBoolValue(kPaletteKey, on); }

void Apply() {
    AudioManager::SetPlayerLevels(MusicVolume(), EffectsVolume());
    zel::Text::set_size_scale(static_cast<float>(TextSize()) / 100.0f);
}

}  // namespace Options
