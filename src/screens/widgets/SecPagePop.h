#pragma once
// Contract (for the page templates): the pop-in of a page panel and of its
// mask. Set SecPage before the component's object is first shown (build the
// page hidden, or assign it before adding to an inactive object): the
// creation step reads it. A page assigned later is still prepared, at start.
//
// SecPagePop: SecPage (the panel) starts at scale 0 and its parent's image
// (the mask) at alpha 0; at start the panel grows to 1.1 in 0.17 s and
// settles at 1 in 0.1 s while the mask darkens to alpha 0.7 in 0.23 s. With
// the player's reduced motion on, the panel only settles from
// kReducedStartScale to 1 in 0.15 s. Without SecPage nothing happens.
//
// SecPageMaskPop: sits on a mask image; it starts clear black and darkens to
// alpha 0.7 in 0.27 s.
#include "platform/object.h"

class SecPagePop : public zel::Component {
public:
    static constexpr float kReducedStartScale = 0.96f;

    zel::Ref<zel::GameObject> SecPage;

    void awake() override;
    void start() override;

private:
    void prepare();
    bool m_prepared = false;
};

class SecPageMaskPop : public zel::Component {
public:
    void awake() override;
    void start() override;
};
