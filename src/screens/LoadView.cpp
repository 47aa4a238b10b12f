/*
 * Runs the boot from one clock of summed frame times, which moves it from filling the bar to a
 * single ad request and then to the menu, opened by an ad answer or by the clock.
 */
#include "screens/LoadView.h"

#include "ads/AdControl.h"
#include "engine/AudioManager.h"
#include "platform/time.h"
#include "engine/base/SceneManager.h"
#include "engine/text/LocalizedText.h"

void LoadView::start() {
    // Loads the run music once, in silence, so the first run starts without a stall.
    AudioManager::PlayBGM("10114");
    AudioManager::SetBGMVolume(0);
    AudioManager::StopBGM();
    text::Localize(titleText.get(), text::T::GameTitle);
}

void LoadView::update() {
    m_deltaTime += zel::time().delta_time;
    if (m_deltaTime < kAdRequestAt) {
        // Steps count frames, not seconds: 250 of them add 1.0, about 4.2 seconds at 60 frames a
        // second.
        if (zel::Slider* s = mSlider.get()) s->set_value(s->value() + kBarStep);
        return;
    }
    if (!m_IsOver) {
        m_IsOver = true;
        AdControl::Instance().ShowAd("1", adAnswer(), adAnswer());
        return;
    }
    if (m_deltaTime >= kMenuAt && !m_IsTOver) {
        m_IsTOver = true;
        SceneManager::Instance().LoadSceneAsync("MainMenuView");
    }
}

std::function<void()> LoadView::adAnswer() {
    return [self = zel::Ref<LoadView>(this)] {
        LoadView* view = self.get();
        // Both callbacks share this flag through the view.
        if (!view || view->mIsLoad) return;
        view->mIsLoad = true;
        SceneManager::Instance().LoadSceneAsync("MainMenuView");
    };
}
