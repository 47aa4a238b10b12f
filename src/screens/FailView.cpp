#include "screens/FailView.h"

#include <string>

#include "ads/IAdsManager.h"
#include "engine/AudioManager.h"
#include "engine/ResourcesLoad.h"
#include "engine/util/UiSetters.h"
#include "platform/clipboard.h"
#include "platform/log.h"
#include "progress/Profile.h"
#include "progress/Records.h"
#include "run/GameManager.h"
#include "run/replay/RunTape.h"
#include "engine/base/SceneManager.h"
#include "effects/Noise_UI.h"
#include "screens/widgets/PopRewardEff.h"
#include "screens/widgets/PanelActions.h"
#include "screens/widgets/ToastView.h"

namespace {

void setButtonSprite(zel::Button* button, const std::string& path) {
    if (!button) return;
    if (auto* image = button->game_object()->get_component<zel::Image>())
        image->set_sprite(ResourcesLoad::Load<zel::Sprite>(path));
}

}  // namespace

void FailView::on_enable() {
    if (m_wasEnabled) return;
    m_wasEnabled = true;
    if (GameManager::Instance().m_gameTp > 0 && m_saveBtn) m_saveBtn->game_object()->set_active(false);
    if (zel::GameObject* lvAds = m_lvAds.get()) {
        auto& tw = zel::tweens(world());
        zel::Transform& t = lvAds->transform();
        m_pulse = tw.sequence(this);
        m_pulse.append(tw.scale(t, 1.0f, 1.0f).ease(zel::Ease::Linear))
            .append(tw.scale(t, 0.6f, 1.0f).ease(zel::Ease::Linear))
            .loops(-1);
    }
}

void FailView::show() {
    GameManager& gm = GameManager::Instance();
    const UserInfo& u = gm.user();
    if (m_scoreTxt) m_scoreTxt->set_text(std::to_string(gm.m_gamePoints));
    if (m_scoreMaxTxt) m_scoreMaxTxt->set_text("Highest Score:" + std::to_string(u.BestScore));
    if (BestCelebration* best = m_newBest.get()) {
        const bool beaten = Records::Instance().isNewBest();
        best->game_object()->set_active(beaten);
        if (beaten) best->Play(m_scoreTxt.get(), gm.m_gamePoints);
    }
    if (m_lvTxtWords) m_lvTxtWords->set_text("Level");
    setButtonSprite(m_saveBtn.get(), "ui/en/saveme");
    setButtonSprite(m_backBtn.get(), "ui/en/restart");
    if (m_lvTxt) m_lvTxt->set_text(std::to_string(u.Lv));
    // A damaged profile may hold no room for experience: show it full, and
    // the level-up below gives it a proper one.
    const float fill = u.LvExpMax > 0 ? static_cast<float>(u.LvExp) / static_cast<float>(u.LvExpMax) : 1.0f;
    if (m_lvSlider) m_lvSlider->set_value(fill);
    if (u.LvExp >= u.LvExpMax) {
        // The label and the bar stay on the old level, full, beside the effect.
        levelUp();
        AudioManager::PlayEffectAudio(std::string(SoundIds::LevelComplete), false, false);
    }
    if (m_ballSp) m_ballSp->set_sprite(ResourcesLoad::Load<zel::Sprite>("Texture/Ui/shop/Ball" + std::to_string(u.BallInd())));
}

void FailView::levelUp() {
    if (m_zhuanPanBg) m_zhuanPanBg->game_object()->set_active(false);
    Profile::levelUp();
    setActive(m_lvEf.get(), true);
    if (m_lvTxt) PopRewardEff::Play(m_lvTxt->game_object());
}

void FailView::clickSave() {
    PanelActions::LogClick("click_Btn_Resurrec");
    zel::Ref<FailView> self(this);
    PanelActions::PlayRewardAd([self](bool result) {
        if (FailView* view = self.get()) view->onReviveResult(result);
    });
    AudioManager::PlayEffectAudio(std::string(SoundIds::ButtonTAp), false, false);
}

namespace {
// A video that brought nothing shakes the button that asked for it, when the
// panel carries a shake there, so the press is not met with stillness.
void shakeRefused(zel::Component* button) {
    if (!button || !button->is_active_and_enabled()) return;
    if (auto* shake = button->game_object()->get_component<Noise_UI>()) shake->Shake();
}
}  // namespace

void FailView::onReviveResult(bool result) {
    RunTape::get().note(replay::Event::Revive, result);
    if (!result) {
        shakeRefused(m_saveBtn.get());
        return;
    }
    // A video that ends after the player has left the panel (for the wheel,
    // or through a revive from an earlier tap) must not restart a run that
    // is not waiting on this panel.
    if (!game_object() || !game_object()->active_in_hierarchy()) {
        zel::log::warning("FailView: revive video ended with the panel closed; no revive");
        return;
    }
    GameManager& gm = GameManager::Instance();
    if (gm.m_restartCount >= kRevivesBeforeLast && m_saveBtn) m_saveBtn->game_object()->set_active(false);
    gm.m_restartCount += 1;
    gm.reStartGame();
}

void FailView::clickLvAds() {
    zel::log::info("clickLvAds");
    PanelActions::LogClick("click_Btn_LevelUp");
    zel::Ref<FailView> self(this);
    PanelActions::PlayRewardAd([self](bool result) {
        if (FailView* view = self.get())
            view->onLevelUpResult(result);
        else if (result)
            Profile::levelUp();  // the video was watched: the level is owed
    });
}

void FailView::onLevelUpResult(bool result) {
    RunTape::get().note(replay::Event::LevelUp, result);
    if (!result) {
        zel::GameObject* lvAds = m_lvAds.get();
        shakeRefused(lvAds ? lvAds->get_component<zel::Button>() : nullptr);
        return;
    }
    levelUp();
    const UserInfo& u = GameManager::Instance().user();
    if (m_lvTxt) m_lvTxt->set_text(std::to_string(u.Lv));
    if (m_lvSlider) m_lvSlider->set_value(static_cast<float>(u.LvExp) / static_cast<float>(u.LvExpMax));
}

void FailView::clickZhuanPan() {
    RunTape::get().note(replay::Event::Wheel);
    game_object()->set_active(false);
    setActive(m_zhuanPan.get(), true);
}

void FailView::clickHome() {
    RunTape::get().note(replay::Event::FailHome);
    PanelActions::LogClick("click_Btn_Restart");
    // The scene changes only at the end of the frame: a second tap in the
    // same frame must not pay the run's gems twice.
    if (!m_wentHome) PanelActions::PayRunGems();
    m_wentHome = true;
    SceneManager::Instance().LoadSceneAsync("MainMenuView");
    AudioManager::PlayEffectAudio(std::string(SoundIds::ButtonTAp), false, false);
}

std::string FailView::ShareText(int32_t points, int32_t best) {
    return "I scored " + std::to_string(points) + " in Zelvrin! My best: " + std::to_string(best) + ".";
}

void FailView::clickShare() {
    zel::log::info("clickShare");
    PanelActions::LogClick("click_Btn_Share");
    // A desktop has no share sheet: the text goes to the clipboard, to paste
    // wherever the player likes. A browser's answer comes later, when the
    // panel may be gone.
    GameManager& gm = GameManager::Instance();
    zel::Ref<zel::RectTransform> button(m_shareBtn ? m_shareBtn->game_object()->get_component<zel::RectTransform>()
                                                   : nullptr);
    zel::share_text(ShareText(gm.m_gamePoints, gm.user().BestScore), [button](zel::Handed how) {
        if (how == zel::Handed::Copied) {
            ToastView::Show("Copied", button.get());
        } else if (how == zel::Handed::Refused) {
            zel::log::warning("FailView: the clipboard refused the share text");
            ToastView::Show("Could not copy", button.get());
        }
    });
}
