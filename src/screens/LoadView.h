#pragma once
// The loading screen: fills its bar for five seconds, places the boot ad
// request, and opens the main menu at ten seconds.
#include <functional>

#include "platform/object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class LoadView : public zel::Component {
public:
    static constexpr float kBarStep = 0.004f;   // per frame
    static constexpr float kAdRequestAt = 5.0f;  // seconds
    static constexpr float kMenuAt = 10.0f;

    zel::Ref<zel::Text> titleText;
    zel::Ref<zel::Slider> mSlider;
    float m_deltaTime = 0;
    bool m_IsOver = false;
    bool m_IsTOver = false;
    bool mIsLoad = false;

    void start() override;
    void update() override;

    // What the boot ad request is answered with, success and failure alike:
    // the first answer opens the menu, later ones do nothing. It holds the
    // view weakly, so an answer that comes after the loading scene is gone
    // does nothing either.
    [[nodiscard]] std::function<void()> adAnswer();
};
