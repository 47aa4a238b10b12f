/*
 * Keeps the pressed, hovered and interactable flags of pointer-driven controls and turns them into
 * a tint. The pointer handlers change one flag and then call refresh_tint(), which asks state()
 * for the one state to show. Toggle adds its own on/off value, and a ToggleGroup keeps its members
 * exclusive by calling back into set_is_on() through turned_on().
 */
#include "platform/ui/selectable.h"

namespace zel {

void Selectable::awake() { refresh_tint(); }

void Selectable::on_disable() {
    // Both flags are cleared here because event dispatch skips disabled components: the up and
    // exit that would clear them may not arrive, leaving the control pressed when it comes back.
    pointer_down_ = pointer_inside_ = false;
    refresh_tint();
}

void Selectable::set_interactable(bool on) {
    interactable_ = on;
    refresh_tint();
}

// The order decides: disabled hides the rest, and a press counts while the pointer is inside, so
// holding and sliding off shows Normal and sliding back shows Pressed again.
SelectionState Selectable::state() const {
    if (!interactable_) return SelectionState::Disabled;
    if (is_pressed()) return SelectionState::Pressed;
    if (pointer_inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::refresh_tint() {
    Graphic* g = target_graphic ? target_graphic.get() : game_object()->get_component<Graphic>();
    if (!g || !tint_by_state) return;
    switch (state()) {
        case SelectionState::Normal: g->set_tint(colors.normal); break;
        case SelectionState::Highlighted: g->set_tint(colors.highlighted); break;
        case SelectionState::Pressed: g->set_tint(colors.pressed); break;
        case SelectionState::Disabled: g->set_tint(colors.disabled); break;
    }
}

void Selectable::on_pointer_down(const PointerEventData&) {
    pointer_down_ = true;
    refresh_tint();
}

void Selectable::on_pointer_up(const PointerEventData&) {
    pointer_down_ = false;
    refresh_tint();
}

void Selectable::on_pointer_enter(const PointerEventData&) {
    pointer_inside_ = true;
    refresh_tint();
}

void Selectable::on_pointer_exit(const PointerEventData&) {
    pointer_inside_ = false;
    refresh_tint();
}

void Button::on_pointer_click(const PointerEventData&) {
    if (!is_active_and_enabled() || !interactable()) return;
    on_click.invoke();
}

void Toggle::awake() {
    Selectable::awake();
    show_graphic();
}

void Toggle::set_is_on(bool on) {
    // This return also ends the round trip through the group, where turned_on() calls
    // set_is_on(false) on the others.
    if (on == is_on_) return;
    set_is_on_without_notify(on);
    on_value_changed.invoke(is_on_);
    if (on)
        if (ToggleGroup* g = group_.get()) g->turned_on(this);
}

void Toggle::set_group(ToggleGroup* g) {
    if (g == group_.get()) return;
    if (ToggleGroup* old = group_.get()) old->leave(this);
    group_ = g;
    if (!g) return;
    g->join(this);
    if (is_on_) g->turned_on(this);
}

void Toggle::set_is_on_without_notify(bool on) {
    is_on_ = on;
    show_graphic();
}

void Toggle::set_graphic(Graphic* g) {
    graphic_ = g;
    show_graphic();
}

void Toggle::show_graphic() {
    if (Graphic* g = graphic_.get()) g->set_enabled(is_on_);
}

void Toggle::on_pointer_click(const PointerEventData&) {
    if (!is_active_and_enabled() || !interactable()) return;
    if (is_on_ && group_ && !group_->allow_switch_off) return;
    set_is_on(!is_on_);
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
    std::vector<Toggle*> out;
    for (auto& m : members_)
        if (Toggle* t = m.get(); t && t->is_on()) out.push_back(t);
    return out;
}

void ToggleGroup::join(Toggle* t) {
    std::erase_if(members_, [](const Ref<Toggle>& m) { return !m; });
    members_.emplace_back(t);
}

void ToggleGroup::leave(Toggle* t) {
    std::erase_if(members_, [t](const Ref<Toggle>& m) { return !m || m.get() == t; });
}

void ToggleGroup::turned_on(Toggle* t) {
    // A listener may have turned it off again meanwhile; then nothing to do.
    if (!t->is_on()) return;
    // active_toggles() returns a separate vector, so listeners that join or leave during the loop
    // do not disturb it.
    for (Toggle* other : active_toggles())
        if (other != t) other->set_is_on(false);
}

}  // namespace zel
