#pragma once
// A one-line text field. A click on it starts editing (a blinking caret
// at the end of the text); while it edits, typed text (Input::text_input())
// goes in at the caret, Backspace and Delete remove a character before or
// after it, Left, Right, Home and End move it, and Enter submits: on_submit
// and then on_end_edit hear the text and editing stops. A press anywhere
// off the field, Escape, the field being switched off or made
// non-interactable also stop editing, with on_end_edit only.
//
// Characters are code points: the caret and character_limit count them,
// never bytes, so a multi-byte letter is never cut in half. Control
// characters (below U+0020, and U+007F) are never taken from typing.
//
// While a field edits, UiSystem::editing() names it, and the keyboard focus
// of the menus stands aside so Space and arrows belong to the text.
#include <cstdint>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace zel {

class InputField : public Selectable, public PointerClickHandler {
public:
    // Shows the text; a field without one still edits.
    Ref<Text> text_component;
    // Shown while the text is empty and the field is not editing.
    Ref<Graphic> placeholder;
    int character_limit = 0;  // 0: no limit
    Color caret_color = Color(0.1f, 0.1f, 0.1f, 1);
    float caret_width = 2;
    float caret_blink_rate = 0.85f;  // blinks per second; 0 keeps it lit

    UiEvent<const std::string&> on_value_changed;
    UiEvent<const std::string&> on_submit;
    UiEvent<const std::string&> on_end_edit;

    const std::string& text() const { return text_; }
    // Cut to the limit; listeners hear of a change. The caret stays inside.
    void set_text(std::string t);
    void set_text_without_notify(std::string t);

    bool is_editing() const { return editing_; }
    // Starts editing with the caret at the end; false when not interactable
    // or not active.
    bool activate();
    void deactivate();

    int caret_position() const { return caret_; }
    // Whether the caret shows in this frame.
    bool caret_visible() const;

    void on_pointer_click(const PointerEventData&) override;
    void awake() override;
    void update() override;
    void late_update() override;
    void on_disable() override;

private:
    void apply(std::string t, bool notify);
    void insert(std::string_view typed);
    void erase(int at);
    void refresh();
    void place_caret();
    Image* caret_image();

    std::string text_;
    int caret_ = 0;
    bool editing_ = false;
    double blink_start_ = 0;
    uint64_t activated_frame_ = UINT64_MAX;
    Ref<Image> caret_image_;
};

}  // namespace zel
