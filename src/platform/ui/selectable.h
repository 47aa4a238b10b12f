#pragma once
// Widgets that the player presses: buttons, toggles, sliders. A selectable
// follows the pointer (hovered, pressed) and tints its target graphic by its
// state. While not interactable it does nothing on a press and shows the
// disabled tint, but it still catches the pointer, so other components on
// its object (a press sound, a shrink) still get their events.
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"

namespace zel {

enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted = Color::rgb255(245, 245, 245);
    Color pressed = Color::rgb255(200, 200, 200);
    Color disabled = Color::rgb255(200, 200, 200, 128);
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable() const { return interactable_; }
    void set_interactable(bool on);
    // Whether the keyboard and controller focus of the menus may land here
    // (ui/navigation.h); sliders are left out.
    bool navigable = true;
    // What the focus frame goes round when not the control itself: a
    // tap-anywhere area is framed round its prompt, so the frame reads as
    // "this one" rather than wrapping the screen.
    Ref<RectTransform> focus_frame;

    // The graphic tinted by the state; the graphic on the same object when
    // none is set.
    Ref<Graphic> target_graphic;
    ColorBlock colors;
    bool tint_by_state = true;

    SelectionState state() const;
    bool is_pressed() const { return pointer_down_ && pointer_inside_; }

    void on_pointer_down(const PointerEventData&) override;
    void on_pointer_up(const PointerEventData&) override;
    void on_pointer_enter(const PointerEventData&) override;
    void on_pointer_exit(const PointerEventData&) override;

    void awake() override;
    void on_disable() override;

protected:
    void refresh_tint();

private:
    bool interactable_ = true;
    bool pointer_down_ = false;
    bool pointer_inside_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> on_click;

    void on_pointer_click(const PointerEventData&) override;
};

class ToggleGroup;

// On or off, flipped by a click. In a group, turning one on turns the
// others off (each told through its own on_value_changed, after the
// change), and a click on the one that is on leaves it on unless the group
// allows switching all off.
class Toggle : public Selectable, public PointerClickHandler {
public:
    UiEvent<bool> on_value_changed;

    ToggleGroup* group() const { return group_.get(); }
    // Joining while on turns the group's other toggles off; null leaves it.
    void set_group(ToggleGroup* g);

    // The check mark: enabled while on, disabled while off.
    Graphic* graphic() const { return graphic_.get(); }
    void set_graphic(Graphic* g);

    bool is_on() const { return is_on_; }
    // Notifies the listeners when the value changes.
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on);

    void on_pointer_click(const PointerEventData&) override;
    void awake() override;

private:
    void show_graphic();
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    bool is_on_ = true;
};

class ToggleGroup : public Component {
public:
    bool allow_switch_off = false;

    // The live members that are on, in the order they joined.
    std::vector<Toggle*> active_toggles() const;
    bool any_on() const { return !active_toggles().empty(); }

private:
    friend class Toggle;
    void join(Toggle* t);
    void leave(Toggle* t);
    void turned_on(Toggle* t);
    std::vector<Ref<Toggle>> members_;
};

}  // namespace zel
