/*
 * Queues text labels for the current frame, adding the label system to the world on first use so
 * that callers need no setup.
 */
#include "platform/ui/immediate_gui.h"

namespace zel {

void ImmediateGui::label(const Rect& rect, std::string text, const GuiStyle& style) {
    labels_.push_back({rect, std::move(text), style});
}

ImmediateGui& immediate_gui(World& w) {
    if (auto* g = w.system<ImmediateGui>()) return *g;
    return *w.add_system<ImmediateGui>();
}

void gui_label(World& w, const Rect& rect, std::string text, const GuiStyle& style) {
    immediate_gui(w).label(rect, std::move(text), style);
}

}  // namespace zel
