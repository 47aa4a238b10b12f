#pragma once
// The settings page: the sound and vibration switches, each of which flips
// its profile flag, shows its state on its icon and saves the profile at
// once, so a game killed right after still remembers it. While the page is
// up the main camera draws only the interface layer.
#include "platform/object.h"
#include "platform/ui/image.h"

class SysSetView : public zel::Component {
public:
    static constexpr const char* kSoundOn = "Texture/Ui/menu/sound_icon_1";
    static constexpr const char* kSoundOff = "Texture/Ui/menu/sound_icon_2";
    static constexpr const char* kShockOn = "Texture/Ui/menu/shock_icon_1";
    static constexpr const char* kShockOff = "Texture/Ui/menu/shock_icon_2";

    zel::Ref<zel::Image> m_soundSp;
    zel::Ref<zel::Image> m_yaoSp;  // the vibration (yao) switch

    void start() override;
    void on_enable() override;
    void on_disable() override;

    void clickSound();
    void clickYao();
    void clickBack();
    // The next language, applied at once and stored.
    void clickLanguage();
};
