#pragma once
// What moves on the loading screen while it waits out its timeline: rings
// of a tube flowing towards the player round a ball that sways as if
// steered, and a line of tips that changes every few seconds. It only
// draws; the loading view keeps the bar, the ad request and the switch to
// the menu.
#include <array>
#include <string_view>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/text/Texts.h"

class LoadingLife : public zel::Component {
public:
    static constexpr int kRings = 9;
    // Seconds a ring takes from the far end of the tube to past the screen.
    static constexpr float kRingSeconds = 2.4f;
    static constexpr float kTipSeconds = 2.6f;
    static constexpr float kTipFade = 0.3f;
    // The tube's middle on the canvas, and the ball's distance from it.
    static constexpr zel::Vec2 kTubeCentre{0, 20};
    static constexpr float kBallPath = 130;
    static constexpr std::array<text::T, 5> kTips = {
        text::T::LoadTip1, text::T::LoadTip2, text::T::LoadTip3, text::T::LoadTip4, text::T::LoadTip5,
    };

    std::array<zel::Ref<zel::Image>, kRings> rings;
    zel::Ref<zel::Image> ball;
    zel::Ref<zel::Text> tip;

    void update() override;

    // The tip shown at t seconds into the screen, and its alpha (fading
    // out and in at each change).
    [[nodiscard]] static size_t TipAt(float t);
    [[nodiscard]] static float TipAlpha(float t);

private:
    float m_time = 0;
};
