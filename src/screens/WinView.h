#pragma once
// The prize wheel of the run scene, opened from the fail panel's wheel entry.
// One spin turns the wheel for five seconds onto one of eight sectors and
// pays its gems; after a second on show the prize can be taken once more
// with the double button, and the home button leads back to the menu.
#include <array>
#include <cstdint>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class WinView : public zel::Component {
public:
    static constexpr std::array<int32_t, 8> m_coins{500, 100, 10, 200, 300, 100, 75, 50};
    static constexpr float kTurnSeconds = 5;
    static constexpr float kTurnDegrees = 4320;  // twelve whole turns before the sector's own angle
    static constexpr float kPrizeShownSeconds = 1;
    static constexpr float kCountStepSeconds = 0.03f;

    zel::Ref<zel::GameObject> m_zhuanpan;
    zel::Ref<zel::Button> m_zhuanBtn;
    zel::Ref<zel::Button> m_dblBtn;
    zel::Ref<zel::GameObject> m_addBg;
    zel::Ref<zel::Text> m_addVal;

    int32_t m_gift = 1;
    bool m_isAddEnd = false;
    int32_t result = 0;
    int32_t start = 0;
    int32_t end = 300;
    int32_t jumpTimes = 25;

    void clickZhuan();
    void clickDblGet();
    void clickHome();

    void EndZhuan();
    void addEfEnd() { m_isAddEnd = true; }
    zel::Routine JumpNumber();
    zel::Routine JumpNumberDb() { return JumpNumber(); }

    [[nodiscard]] bool turning() const { return m_turn.valid(); }

private:
    void startCountUp(zel::Routine routine);

    bool m_spun = false;
    bool m_doubled = false;
    int m_countUp = 0;  // the running count-up routine, 0 when none
    zel::Tween m_turn;
};
