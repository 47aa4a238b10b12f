#pragma once
// Keyboard and controller focus in menus, run by the UiSystem after the
// frame's pointer events.
//
// Which controls: every Selectable that is navigable, interactable, active
// and enabled and in reach: a click at its centre would land on it (or on
// one of its children). A page shown over another with a mask across the
// screen therefore cuts off everything under it, whatever canvases hold
// them. A control inside a scroll view is in reach when a click at the
// nearest point of the viewport lands in that scroll view, so the items
// scrolled out of sight stay in reach and are scrolled in when the focus
// comes to them.
//
// Keys: the arrows move (the window host turns a controller's d-pad into
// arrows); Enter and Space activate (controller A arrives as Enter) as a
// click at the control's centre would: pointer down, up and click on it, so
// press sounds and shrinks run as for a tap. Escape is not ours: it stays
// the game's back key.
//
// Showing: the focus shows from the first arrow press, on the control that
// had it if still in reach, else on the first in reading order (top row
// first, then left to right) among those in view; that first press does not
// move it. Any pointer event hides it. While it shows, a focused control
// that leaves reach (a page opened over it, its own page closed, itself
// destroyed, the scene switched) hands the focus on: back to the control
// it last came away from that way when that one is in reach again (closing
// a page returns to the button that opened it), else to the first in
// reading order; when there is none, it waits kHandOnWait seconds for one
// to come (a page's pop-in) before it hides.
//
// Moving: to the control whose centre lies most nearly in the pressed
// direction: among those ahead (more than a pixel along it), the least
// distance along plus twice the distance across. None ahead: it stays.
//
// An active ArrowKeyHandler (ui/events.h) is offered each arrow first; one
// it takes (the help turning its pages) moves and shows nothing here.
//
// The frame is drawn by the renderer over everything, kHighlightOutset
// pixels round the control, or round its focus_frame element when it has
// one (the menu's tap-anywhere start is framed round its prompt; a centred
// label there is framed round its words); a frame as large as the screen
// is drawn just inside the screen's edge.
//
// While a text field edits (UiSystem::editing()) nothing moves or activates.
#include <array>
#include <optional>
#include <vector>

#include "platform/input.h"
#include "platform/ui/selectable.h"

namespace zel {

class World;
struct UiDrawItem;

class Navigation {
public:
    static constexpr float kHighlightOutset = 5;  // pixels around the control
    static constexpr double kHandOnWait = 1;      // seconds
    static constexpr size_t kBackStackDepth = 8;  // pages opened over pages

    void step(World& w, bool editing);

    Selectable* focused() const { return focused_.get(); }
    bool visible() const { return visible_ && focused_; }
    // Moves the focus there (shown or not); null clears it.
    void set_focus(Selectable* s, bool visible);
    void hide() {
        visible_ = false;
        waiting_since_ = -1;
    }

    // The focused controls's screen box grown by kHighlightOutset, while the
    // focus shows.
    std::optional<Rect> highlight() const;

    // The controls in reach now, in reading order.
    static std::vector<Selectable*> reachable(World& w);

private:
    // Offers the arrow to the active ArrowKeyHandlers; true when one took it.
    static bool offer_arrow(World& w, Vec2 dir);
    struct Candidate {
        Selectable* selectable;
        Vec2 centre;
        bool in_view;  // not scrolled out of its scroll view
    };
    static std::vector<Candidate> candidates(World& w);
    static void activate(Selectable* s);
    void move(World& w, Vec2 dir, const std::vector<Candidate>& all);

    Ref<Selectable> focused_;
    bool visible_ = false;
    double waiting_since_ = -1;
    std::vector<Ref<Selectable>> back_stack_;
};

}  // namespace zel
