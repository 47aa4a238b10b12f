#pragma once
// The close of a page the menu hides and shows again (the shop, the level
// list, the settings, the shop's panels): the panel shrinks and its pieces
// fade while the mask clears, as a page made for one use closes, and then
// the page is hidden with its looks put back for its next show.
//
// What "closed" means while it plays: from the start of the close the page
// takes no taps and no keys (its graphics are no raycast targets, so the
// focus cannot reach its controls either), Open() is false and on_close has
// run, so whatever the page leaves behind shows at once. The page object
// itself stays active until the close has played (PageFx::kClosedAfter of
// game time); only then is it inactive. Show() during a close brings the
// page back at once and pops it in anew; Close() during a close does
// nothing.
#include <vector>

#include "platform/object.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"

class PageHide : public zel::Component {
public:
    zel::Ref<zel::GameObject> panel;  // shrinks; its parent's image is the mask
    zel::UiEvent<> on_close;          // when a close starts, before it plays

    // Starts the close of the page at root (at once when it has no PageHide).
    // False when the page was not open: hidden, or closing already.
    static bool Close(zel::GameObject& root);
    // Shows the page at root; a closing one is stopped and shown anew.
    static void Show(zel::GameObject& root);
    // Shown and not closing.
    static bool Open(const zel::GameObject* root);
    // Shown but closing.
    static bool Closing(const zel::GameObject* root);

    [[nodiscard]] bool closing() const { return m_closing; }
    void on_disable() override;

private:
    void begin();
    void restore();

    struct Look {
        zel::Ref<zel::Graphic> graphic;
        zel::Color color;
        bool raycast;
    };
    std::vector<Look> m_looks;
    zel::Vec3 m_panelScale{1};
    bool m_closing = false;
};
