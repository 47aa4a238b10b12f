#pragma once
// Contract (for the page templates): the close of a page. Put it on the
// close button's object (it registers onClick on that Button at start) or
// call onClick() yourself. The page panel's parent is the page root with the
// mask image; 0.4 s after the click the whole root is gone.
//
// SecPageClose (SecPage: the panel's image): among the panel's active
// objects, particle systems' objects and text labels' objects are destroyed
// at once, input fields emptied, images and skeletons fade out in 0.17 s; the
// panel shrinks to (0.5, 0.5, 0) in 0.17 s, then the mask fades in 0.23 s.
//
// TrdPageClose (TrdPage: the panel's object): the same, except that only the
// particle-system components go (their objects stay), text labels fade with
// the images, and input fields keep their text.
//
// Without a panel set, onClick does nothing. The close survives the button's
// own object being destroyed by it (a button carrying a label).
#include "platform/object.h"
#include "platform/ui/image.h"

class SecPageClose : public zel::Component {
public:
    zel::Ref<zel::Image> SecPage;

    void start() override;
    void onClick();
};

class TrdPageClose : public zel::Component {
public:
    zel::Ref<zel::GameObject> TrdPage;

    void start() override;
    void onClick();
};
