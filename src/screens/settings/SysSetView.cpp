#include "screens/settings/SysSetView.h"

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "platform/scene/camera.h"
#include "platform/scene/layers.h"
#include "run/GameManager.h"
#include "screens/settings/HelpView.h"

namespace {

void setIcon(const zel::Ref<zel::Image>& icon, const char* path, bool nativeSize) {
    zel::Image* img = icon.get();
    if (!img) return;
    img->load_sprite(path);
    if (nativeSize) img->set_native_size();
}

UserInfo& user() { return GameManager::Instance().user(); }
void save() { GameManager::Instance().OnPause(); }

}  // namespace

void SysSetView::start() {
    setIcon(m_soundSp, user().SoundState ? kSoundOn : kSoundOff, false);
    setIcon(m_yaoSp, user().YaoState ? kShockOn : kShockOff, true);
}

void SysSetView::on_enable() {
    if (zel::Camera* cam = zel::Camera::main()) cam->culling_mask = zel::layer_mask({"UI"});
}

void SysSetView::on_disable() {
    if (zel::Camera* cam = zel::Camera::main()) cam->culling_mask = zel::kAllLayers;
    // The help opened from this page goes with it (it lies beside the page,
    // not in it). A page going down with its scene takes it along anyway.
    if (!game_object()->active_self())
        if (HelpView* help = HelpView::Instance()) help->Dismiss();
}

void SysSetView::clickSound() {
    UserInfo& u = user();
    if (!u.SoundState) {
        AudioManager::m_isStop = false;
        u.SoundState = true;
        save();
        setIcon(m_soundSp, kSoundOn, false);
    } else {
        u.SoundState = false;
        save();
        setIcon(m_soundSp, kSoundOff, false);
        AudioManager::m_isStop = true;
    }
}

void SysSetView::clickYao() {
    UserInfo& u = user();
    u.YaoState = !u.YaoState;
    save();
    setIcon(m_yaoSp, u.YaoState ? kShockOn : kShockOff, true);
}

void SysSetView::clickBack() {
    game_object()->set_active(false);
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
}
