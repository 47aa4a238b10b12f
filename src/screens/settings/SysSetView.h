#pragma once
// The settings page: the sound and vibration switches, each of which flips
// its profile flag, shows its state on its icon and saves the profile at
// once, so a game killed right after still remembers it; and the options
// beyond the profile (the volumes, the steering's sensitivity, the text
// size, reduced motion, the colour-blind palette), each stored at once under
// a key of its own (progress/Options.h) and applied at once. While the page
// is up the main camera draws only the interface layer.
#include <string>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class SysSetView : public zel::Component {
public:
    static constexpr const char* kSoundOn = "Texture/Ui/menu/sound_icon_1";
    static constexpr const char* kSoundOff = "Texture/Ui/menu/sound_icon_2";
    static constexpr const char* kShockOn = "Texture/Ui/menu/shock_icon_1";
    static constexpr const char* kShockOff = "Texture/Ui/menu/shock_icon_2";

    zel::Ref<zel::Image> m_soundSp;
    zel::Ref<zel::Image> m_yaoSp;  // the vibration (yao) switch
    zel::Ref<zel::Slider> m_music;
    zel::Ref<zel::Slider> m_effects;
    zel::Ref<zel::Slider> m_sensitivity;
    zel::Ref<zel::Text> m_textSize;  // the size button's label
    zel::Ref<zel::Toggle> m_reducedMotion;
    zel::Ref<zel::Toggle> m_palette;

    void start() override;
    void on_enable() override;
    void on_disable() override;

    void clickSound();
    void clickYao();
    void clickBack();
    // The next language, applied at once and stored.
    void clickLanguage();

    // The options; each stores and applies its value at once.
    void setMusic(float v);
    void setEffects(float v);
    void setSensitivity(float v);
    void clickTextSize();  // 100 -> 125 -> 150 -> 100 %
    void setReducedMotion(bool on);
    void setPalette(bool on);
};
