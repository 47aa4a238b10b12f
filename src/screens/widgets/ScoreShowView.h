#pragma once
// Contract: a floating score text ("+1"). Put it on the text's object (or a
// parent of it) with m_Txt set; from 0.2 s after start the object rises 50
// units in 1 s while m_Txt fades out, and at 1.2 s showEnd() detaches the
// object from its parent and destroys it. Spawn one per point.
#include "platform/object.h"
#include "platform/ui/text.h"

class ScoreShowView : public zel::Component {
public:
    static constexpr float kLifeSeconds = 1.2f;

    zel::Ref<zel::Text> m_Txt;

    void start() override;
    void showEnd();
};
