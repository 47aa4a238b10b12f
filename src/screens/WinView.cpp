/*
 * Plays one spin of the prize wheel. The sector is drawn before the wheel moves, so the turn only
 * shows a result already held in m_gift, and EndZhuan pays it and counts it up once the turn is
 * over. A short wait then sets m_isAddEnd, which opens the double and home taps; the double pays
 * the same sector's prize a second time.
 */
#include "screens/WinView.h"

#include <algorithm>
#include <string>

#include "ads/AdControl.h"
#include "engine/AudioManager.h"
#include "platform/log.h"
#include "platform/world.h"
#include "progress/Profile.h"
#include "run/GameManager.h"
#include "run/replay/RunTape.h"
#include "engine/base/SceneManager.h"
#include "screens/widgets/PopRewardEff.h"

namespace {

void hideButton(zel::Button* button) {
    if (button) button->game_object()->set_active(false);
}

// On disk once paid: a game killed on the panel keeps the prize.
void payPrize(int32_t gems) {
    if (!GameManager::Instance().addCoin(gems)) zel::log::error("WinView: the prize was refused");
}

}  // namespace

void WinView::clickZhuan() {
    RunTape::get().note(replay::Event::Spin);
    // The button goes at once, but two taps can land in the same frame.
    if (m_spun) return;
    m_spun = true;
    Profile::countWheelSpin();
    hideButton(m_zhuanBtn.get());
    // A random value of 0.4 gives 3.2, cut to sector 3, which pays 200 and turns the wheel 135
    // degrees past the whole turns. The cap keeps a value of exactly 1 from indexing past the
    // eight prizes.
    m_gift = std::min(7, static_cast<int32_t>(world().random().value() * 8));
    const float degrees = 45.0f * static_cast<float>(m_gift) + kTurnDegrees;
    zel::Ref<WinView> self(this);
    auto done = [self] {
        if (WinView* view = self.get()) view->EndZhuan();
    };
    if (zel::GameObject* wheel = m_zhuanpan.get()) {
        m_turn = zel::tweens(world())
                     .rotate_local_by(wheel->transform(), {0, 0, degrees}, kTurnSeconds)
                     .ease(zel::Ease::InOutSine)
                     .link(this)
                     .on_complete(done);
    } else {
        zel::log::warning("WinView: no wheel to turn; the prize comes after the turn's time");
        invoke("EndZhuan", kTurnSeconds, done);
    }
}

void WinView::EndZhuan() {
    const int32_t prize = m_coins[static_cast<size_t>(m_gift)];
    payPrize(prize);
    if (zel::GameObject* bg = m_addBg.get()) {
        bg->set_active(true);
        PopRewardEff::Play(bg);
    }
    end = prize;
    if (m_addVal) m_addVal->set_text(std::to_string(prize));
    invoke("addEfEnd", kPrizeShownSeconds, [this] { addEfEnd(); });
    startCountUp(JumpNumber());
    AudioManager::PlayEffectAudio(std::string(SoundIds::rewarded), false, false);
}

// With start at 0, a prize of 200 adds 8 in each of 25 steps. The division drops the remainder, so
// a prize of 10 steps by 0, and the write after the loop is what puts the exact figure on the
// label.
zel::Routine WinView::JumpNumber() {
    const int32_t steps = std::max(0, jumpTimes);
    const int32_t delta = steps > 0 ? (end - start) / steps : 0;
    result = 0;
    for (int32_t i = 0; i < steps; ++i) {
        result += delta;
        if (m_addVal) m_addVal->set_text(std::to_string(result));
        co_await zel::wait_seconds(kCountStepSeconds);
    }
    result = end;
    if (m_addVal) m_addVal->set_text(std::to_string(end));
}

void WinView::startCountUp(zel::Routine routine) {
    // On slow frames the first count may still run when the double starts;
    // two counts on one label would fight over it.
    if (m_countUp) stop_routine(m_countUp);
    m_countUp = start_routine(std::move(routine));
}

void WinView::clickDblGet() {
    RunTape::get().note(replay::Event::Double);
    if (!m_isAddEnd || m_doubled) return;
    m_doubled = true;
    AdControl::Instance().ShowAd("5", [] {}, [] {});
    hideButton(m_dblBtn.get());
    const int32_t prize = m_coins[static_cast<size_t>(m_gift)];
    // The label counts to both payments together, 400 for a prize of 200; only the second 200 is
    // paid below, as EndZhuan has paid the first.
    end = 2 * prize;
    PopRewardEff::Play(m_addBg.get());
    startCountUp(JumpNumberDb());
    AudioManager::PlayEffectAudio(std::string(SoundIds::rewarded), false, false);
    payPrize(prize);
}

void WinView::clickHome() {
    RunTape::get().note(replay::Event::WheelHome);
    if (!m_isAddEnd) return;
    // Shuts this button and the double while the scene change is under way.
    m_isAddEnd = false;
    SceneManager::Instance().LoadSceneAsync("MainMenuView");
}
