#pragma once
// The condition panel of a locked ball: the unlock condition, the progress
// toward it, and the ball's model turning inside the panel. While the panel
// is up its canvas renders in camera space, so the model shows among the
// interface's elements rather than under them.
#include <cstdint>

#include "platform/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

class BallInfoView : public zel::Component {
public:
    // Where the model sits under m_kuang, and the scale of the balls whose
    // models are built small.
    static constexpr float kModelX = 0, kModelY = 0.4f, kModelZ = -1102;
    static constexpr float kSmallModelScale = 50;

    zel::Ref<zel::Canvas> m_Canvas;
    zel::Ref<zel::GameObject> m_kuang;  // the model's frame
    int32_t m_ballInd = 1;
    zel::Ref<zel::GameObject> m_ballObj;  // the model shown, or null
    zel::Ref<zel::Text> m_tiaojianTxt;    // the condition
    zel::Ref<zel::Text> m_jinduTxt;       // the progress

    void on_enable() override;
    void on_disable() override;

    // Shows ball m_ballInd: its texts and its model.
    void showView();

    static bool IsSmallModel(int ind) { return (ind >= 22 && ind <= 26) || (ind >= 32 && ind <= 41); }
};
