#pragma once
// Null-safe setters for the objects and labels a screen holds by pointer or
// by reference: one that was never built, or is already gone, is skipped,
// so a screen built without some part still runs. Each writes only on a
// change.
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/ui/text.h"

inline void setActive(zel::GameObject* obj, bool on) {
    if (obj && obj->active_self() != on) obj->set_active(on);
}

inline void setActive(const zel::Ref<zel::GameObject>& obj, bool on) { setActive(obj.get(), on); }

// A widget's object.
template <class W>
void setActive(const zel::Ref<W>& widget, bool on) {
    if (W* w = widget.get()) setActive(w->game_object(), on);
}

inline void setText(zel::Text* label, std::string_view text) {
    if (label && label->text() != text) label->set_text(std::string(text));
}

inline void setText(const zel::Ref<zel::Text>& label, std::string_view text) { setText(label.get(), text); }
