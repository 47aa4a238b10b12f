#include "screens/PauseView.h"

#include <string>

#include "ads/AdsSetup.h"
#include "engine/AudioManager.h"
#include "engine/audio/GameSet.h"
#include "engine/audio/SoundIds.h"
#include "engine/base/SceneManager.h"
#include "platform/log.h"
#include "platform/world.h"
#include "progress/LocalDataManager.h"
#include "run/GameManager.h"
#include "run/replay/RunTape.h"
#include "screens/widgets/PanelActions.h"
#include "progress/KeyBindings.h"

namespace {

// The pause keys and the back keys (the player's, see KeyBindings): true
// when one of them went down this frame (a held key's repeats do
// not toggle the pause on and off); the keys are taken, so nothing after the
// pause acts on the same press.
bool takePausePress(zel::Input& in) {
    bool pressed = false;
    for (KeyBindings::Action a : {KeyBindings::Action::Pause, KeyBindings::Action::Back})
        for (zel::Key k : KeyBindings::Keys(a))
            if (in.key_pressed_anew(k)) {
                pressed = true;
                in.take_key(k);
            }
    return pressed;
}

void buttonSound() { AudioManager::PlayEffectAudio(std::string(SoundIds::ButtonTAp), false, false); }

}  // namespace

bool PauseView::PauseOnFocus() { return LocalDataManager::Instance().getBoolValue(kPauseOnFocusKey, true); }

bool PauseView::SetPauseOnFocus(bool on) { return LocalDataManager::Instance().setBoolValue(kPauseOnFocusKey, on); }

void PauseView::update() {
    // A replay pauses and resumes where the recorded player did, not from the keys.
    if (RunTape::get().playing()) return;
    zel::Input& in = world().input();
    if (m_paused) {
        if (takePausePress(in)) clickResume();
        return;
    }
    if (AdOverlay().visible || !canPause()) return;
    const bool pressed = takePausePress(in);
    // A level still waiting for its first touch has nothing to lose to
    // another window; a key pauses it all the same, for the way home.
    const bool running = GameManager::Instance().m_isGameStart;
    if (pressed || (running && in.focus_lost() && PauseOnFocus())) pauseGame();
}

void PauseView::on_disable() { giveTimeBack(); }

bool PauseView::canPause() const {
    if (m_wentHome || !GameManager::Exists()) return false;
    const GameManager& gm = GameManager::Instance();
    if (!gm.m_MainView) return false;
    const zel::GameObject* waiting = m_startOverlay.get();
    return gm.m_isGameStart || (waiting && waiting->active_self());
}

void PauseView::pauseGame() {
    if (m_paused || !canPause()) return;
    RunTape::get().note(replay::Event::Pause);
    zel::Time& clock = world().clock();
    m_timeScale = clock.time_scale;
    clock.time_scale = 0;
    m_paused = true;
    if (zel::GameObject* panel = m_panel.get()) panel->set_active(true);
    // Quiet rather than stopped, so the track goes on where it was.
    AudioManager::SetBGMVolume(0);
    zel::log::info("PauseView: paused");
}

void PauseView::giveTimeBack() {
    if (!m_paused) return;
    m_paused = false;
    world().clock().time_scale = m_timeScale;
}

void PauseView::clickResume() {
    if (!m_paused) return;
    RunTape::get().note(replay::Event::Resume);
    giveTimeBack();
    if (zel::GameObject* panel = m_panel.get()) panel->set_active(false);
    if (GameManager::Exists() && GameManager::Instance().m_isGameStart)
        AudioManager::SetBGMVolume(AudioManager::MusicVolume());
    buttonSound();
}

void PauseView::clickHome() {
    // The scene changes at the end of the frame: a second tap must not book
    // or pay the run again.
    if (m_wentHome) return;
    RunTape::get().note(replay::Event::PauseHome);
    m_wentHome = true;
    giveTimeBack();
    GameManager::Instance().quitGame();
    PanelActions::PayRunGems();
    SceneManager::Instance().LoadSceneAsync("MainMenuView");
    buttonSound();
}
