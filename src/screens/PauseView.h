#pragma once
// The run's pause, for a desktop player: Escape, P, the Pause key or a
// controller's Start stops the world's time and shows the pause panel with
// Resume and Home; the same keys resume. Losing the window's focus pauses a
// running run too while the setting "pause when the window loses focus" is on
// (the default).
//
// A run can pause while it runs, and while a level waits for its first touch;
// not on the fail panel, the wheel or after a win, and not while an ad has the
// screen (Escape belongs to its close button then). Home books the run as a
// lost one and pays its gems as the fail panel's home button does.
//
// The component sits on an object that stays active for the whole run scene;
// the panel it shows is built hidden.
#include "platform/object.h"

class PauseView : public zel::Component {
public:
    // The key-value store's key of the focus setting (1 on, 0 off).
    static constexpr const char* kPauseOnFocusKey = "PauseOnFocus";

    zel::Ref<zel::GameObject> m_panel;         // the pause panel
    zel::Ref<zel::GameObject> m_startOverlay;  // shown while a level waits for its first touch

    void update() override;
    void on_disable() override;

    void pauseGame();
    void clickResume();
    void clickHome();
    [[nodiscard]] bool isPaused() const { return m_paused; }

    [[nodiscard]] static bool PauseOnFocus();
    // False when the switch could not reach disk (it holds for this session).
    static bool SetPauseOnFocus(bool on);

private:
    [[nodiscard]] bool canPause() const;
    void giveTimeBack();

    float m_timeScale = 1;
    bool m_paused = false;
    bool m_wentHome = false;
};
