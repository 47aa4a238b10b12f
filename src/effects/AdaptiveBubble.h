#pragma once
// A speech bubble that grows with its text: every frame, once the label's
// text is taller than 180 units, the bubble becomes 440 wide and 50 taller
// than the text. Shorter texts leave the bubble as the template made it.
#include "platform/object.h"
#include "platform/ui/text.h"

class AdaptiveBubble : public zel::Component {
public:
    static constexpr float kTallText = 180;

    zel::Ref<zel::Text> m_Content;

    void awake() override;
    void update() override;
};
