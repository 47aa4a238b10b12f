#include "platform/ui/selectable.h"

namespace zel {

void Selectable::awake() { refresh_tint(); }

void Selectable::on_disable() {
    pointer_down_ = pointer_inside_ = false;
    refresh_tint();
}

void Selectable::set_interactable(bool on) {
    interactable_ = on;
    refresh_tint();
}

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
    if (on == is_on_) return;
    set_is_on_without_notify(on);
    on_value_changed.invoke(is_on_);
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
    set_is_on(!is_on_);
}

}  // namespace zel
