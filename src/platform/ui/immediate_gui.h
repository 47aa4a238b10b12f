#pragma once
// Immediate-mode labels: a component asks for a label every frame it wants
// one shown (from update or late_update), and the backend draws the labels
// of that frame over everything else, the interface included. Nothing is
// kept from one frame to the next: the list empties at the start of each
// frame, so a label stops showing the first frame nobody asks for it.
//
// Coordinates are screen pixels with the origin at the TOP left, as
// immediate-mode GUIs count them; a label draws one line per '\n' from the
// rectangle's top left, clipped to nothing (it may run past its rectangle).
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/rect.h"
#include "platform/world.h"

namespace zel {

struct GuiStyle {
    int font_size = 16;  // screen pixels
    Color color = Color::white();
    bool bold = false;
    // Drawn one pixel down and right under the text, when its alpha is above 0.
    Color shadow = Color(0, 0, 0, 0.6f);
};

struct GuiLabel {
    Rect rect;  // screen pixels, origin top left
    std::string text;
    GuiStyle style;
};

class ImmediateGui : public System {
public:
    void before_frame(World&) override { labels_.clear(); }

    void label(const Rect& rect, std::string text, const GuiStyle& style = {});
    // The labels asked for in this frame so far, in order (drawn in order).
    const std::vector<GuiLabel>& labels() const { return labels_; }

private:
    std::vector<GuiLabel> labels_;
};

// The world's immediate GUI, added on first use (also during a frame).
ImmediateGui& immediate_gui(World& w);
// A label for this frame of the world.
void gui_label(World& w, const Rect& rect, std::string text, const GuiStyle& style = {});

}  // namespace zel
