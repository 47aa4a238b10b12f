/*
 * Connects the settings page's widgets to the profile and the options. start copies the stored
 * values into the widgets; from then on each handler writes its value first and then updates what
 * shows it. Sound and vibration live in the profile, the other options in Options, and the
 * language in LanguageSetting. The page also narrows the main camera's culling mask while it is
 * enabled and widens it again on the way out.
 */
#include "screens/settings/SysSetView.h"

#include <iterator>
#include <string>

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "engine/text/LocalizedText.h"
#include "platform/scene/camera.h"
#include "platform/scene/layers.h"
#include "progress/Options.h"
#include "progress/Profile.h"
#include "run/GameManager.h"
#include "screens/settings/HelpView.h"
#include "screens/settings/LanguageSetting.h"
#include "screens/widgets/PageHide.h"

namespace {

// With nativeSize the image takes the size of the sprite just loaded, so the sprite has to be
// loaded first.
void setIcon(const zel::Ref<zel::Image>& icon, const char* path, bool nativeSize) {
    zel::Image* img = icon.get();
    if (!img) return;
    img->load_sprite(path);
    if (nativeSize) img->set_native_size();
}

// Fetched anew at each call, so a handler that has just changed the profile reads the new flag.
const UserInfo& user() { return GameManager::Instance().user(); }

void showTextSize(const zel::Ref<zel::Text>& label) {
    text::Localize(label.get(), text::T::Percent, {std::to_string(Options::TextSize())});
}

}  // namespace

void SysSetView::start() {
    // The menu's scene shows through the page as it shrinks away.
    if (auto* hide = game_object()->get_component<PageHide>())
        hide->on_close.add_listener(
            [] {
                if (zel::Camera* cam = zel::Camera::main()) cam->culling_mask = zel::kAllLayers;
            },
            this);
    setIcon(m_soundSp, user().SoundState ? kSoundOn : kSoundOff, false);
    setIcon(m_yaoSp, user().YaoState ? kShockOn : kShockOff, true);
    // The widgets are filled without notifying, so showing the stored values does not run the
    // change handlers, which would store them again and, for the toggles, play the tap sound.
    if (zel::Slider* s = m_music.get()) s->set_value_without_notify(Options::MusicVolume());
    if (zel::Slider* s = m_effects.get()) s->set_value_without_notify(Options::EffectsVolume());
    if (zel::Slider* s = m_sensitivity.get()) s->set_value_without_notify(Options::Sensitivity());
    showTextSize(m_textSize);
    if (zel::Toggle* t = m_reducedMotion.get()) t->set_is_on_without_notify(Options::ReducedMotion());
    if (zel::Toggle* t = m_palette.get()) t->set_is_on_without_notify(Options::ColourBlindPalette());
}

void SysSetView::setMusic(float v) {
    Options::SetMusicVolume(v);
    Options::Apply();
}

void SysSetView::setEffects(float v) {
    Options::SetEffectsVolume(v);
    Options::Apply();
}

void SysSetView::setSensitivity(float v) { Options::SetSensitivity(v); }

void SysSetView::clickTextSize() {
    const int now = Options::TextSize();
    // The first size is the fallback for the last one and for a stored size that is not in the
    // list. At 125 the loop finds the match and picks 150; at 150 it stops before comparing the
    // last entry, so 100 stands.
    int next = Options::kTextSizes[0];
    for (size_t i = 0; i + 1 < std::size(Options::kTextSizes); ++i)
        if (Options::kTextSizes[i] == now) next = Options::kTextSizes[i + 1];
    Options::SetTextSize(next);
    Options::Apply();
    showTextSize(m_textSize);
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
}

void SysSetView::setReducedMotion(bool on) {
    Options::SetReducedMotion(on);
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
}

void SysSetView::setPalette(bool on) {
    Options::SetColourBlindPalette(on);
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
}

void SysSetView::on_enable() {
    if (zel::Camera* cam = zel::Camera::main()) cam->culling_mask = zel::layer_mask({"UI"});
}

void SysSetView::on_disable() {
    // Also covers a page that goes down without the PageHide listener having run; setting the full
    // mask twice does no harm.
    if (zel::Camera* cam = zel::Camera::main()) cam->culling_mask = zel::kAllLayers;
    // The help opened from this page goes with it (it lies beside the page,
    // not in it). A page going down with its scene takes it along anyway.
    if (!game_object()->active_self())
        if (HelpView* help = HelpView::Instance()) help->Dismiss();
}

// Each switch is on disk before its icon changes.
void SysSetView::clickSound() {
    if (!user().SoundState) {
        // m_isStop moves together with the profile flag, cleared as sound comes on and set as it
        // goes off; changing one alone would leave the player's setting and the audio manager at
        // odds.
        AudioManager::m_isStop = false;
        Profile::setSound(true);
        setIcon(m_soundSp, kSoundOn, false);
    } else {
        Profile::setSound(false);
        setIcon(m_soundSp, kSoundOff, false);
        AudioManager::m_isStop = true;
    }
}

void SysSetView::clickYao() {
    Profile::setVibration(!user().YaoState);
    // Reads the flag back after the change, so the icon shows what the profile now holds.
    setIcon(m_yaoSp, user().YaoState ? kShockOn : kShockOff, true);
}

void SysSetView::clickLanguage() {
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
    // Steps on from the language in use, not from the stored one, which may be absent until the
    // player has picked.
    LanguageSetting::Choose(LanguageSetting::Next(text::Current()));
}

void SysSetView::clickBack() {
    PageHide::Close(*game_object());
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
}
