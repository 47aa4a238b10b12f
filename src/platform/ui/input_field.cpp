/*
 * Edits one line of text in place, with the caret kept as an index of code points and turned into
 * a byte offset only where the string is cut. Typing, erasing and setting the text all end in
 * apply(), which enforces the limit, keeps the caret in range and refreshes what is shown. While
 * editing, update() first looks for reasons to stop and then handles the frame's keys;
 * late_update() places the caret afterwards. Edits start in activate() and end in deactivate(),
 * which also keep UiSystem's record of the editing object in step.
 */
#include "platform/ui/input_field.h"

#include <cmath>
#include <vector>

#include "platform/time.h"
#include "platform/ui/ui_system.h"
#include "platform/utf8.h"
#include "platform/world.h"

namespace zel {
namespace {

// Byte offsets of every code point boundary, the end included.
std::vector<size_t> boundaries(std::string_view s) {
    // Starts with 0, so n characters give n + 1 entries and a caret from 0 to n is a valid index:
    // a one-byte letter followed by a two-byte one gives 0, 1, 3.
    std::vector<size_t> out{0};
    for (size_t i = 0; i < s.size();) {
        next_code_point(s, i);
        out.push_back(i);
    }
    return out;
}

int length(std::string_view s) { return static_cast<int>(boundaries(s).size()) - 1; }

std::string cut(std::string t, int limit) {
    if (limit <= 0) return t;
    auto b = boundaries(t);
    if (static_cast<int>(b.size()) - 1 > limit) t.resize(b[static_cast<size_t>(limit)]);
    return t;
}

bool is_under(const GameObject* go, const GameObject* ancestor) {
    for (const GameObject* g = go; g; g = g->parent_object())
        if (g == ancestor) return true;
    return false;
}

}  // namespace

void InputField::awake() {
    Selectable::awake();
    refresh();
}

void InputField::set_text(std::string t) { apply(std::move(t), true); }
void InputField::set_text_without_notify(std::string t) { apply(std::move(t), false); }

void InputField::apply(std::string t, bool notify) {
    t = cut(std::move(t), character_limit);
    // Compared after the cut, so a text that differs only beyond the limit notifies nobody.
    const bool changed = t != text_;
    text_ = std::move(t);
    caret_ = std::clamp(caret_, 0, length(text_));
    refresh();
    if (changed && notify) on_value_changed.invoke(text_);
}

bool InputField::activate() {
    if (!is_active_and_enabled() || !interactable()) return false;
    // A click on a field already being edited leaves the caret and the blink as they are.
    if (!editing_) {
        editing_ = true;
        activated_frame_ = zel::time().frame_count;
        caret_ = length(text_);
        blink_start_ = zel::time().unscaled_time;
        if (auto* ui = world().system<UiSystem>()) ui->set_editing(game_object());
    }
    refresh();
    return true;
}

void InputField::deactivate() {
    if (!editing_) return;
    // Cleared before the listeners run, so one that disables the field does not raise on_end_edit
    // again.
    editing_ = false;
    // Another field may have registered itself before this one notices the press; its entry must
    // stay.
    if (auto* ui = world().system<UiSystem>(); ui && ui->editing() == game_object()) ui->set_editing(nullptr);
    refresh();
    on_end_edit.invoke(text_);
}

bool InputField::caret_visible() const {
    if (!editing_) return false;
    if (caret_blink_rate <= 0) return true;
    // At 0.85 blinks a second the period is about 1.18 s, lit for the first 0.59 s.
    const double period = 1.0 / caret_blink_rate;
    return std::fmod(zel::time().unscaled_time - blink_start_, period) < period / 2;
}

void InputField::on_pointer_click(const PointerEventData&) { activate(); }

void InputField::insert(std::string_view typed) {
    std::string clean;
    for (size_t i = 0; i < typed.size();) {
        const size_t at = i;
        const uint32_t cp = next_code_point(typed, i);
        if (cp < 0x20 || cp == 0x7F) continue;
        clean.append(typed.substr(at, i - at));
    }
    if (clean.empty()) return;
    // The typed text is cut to the room left, since the cut in apply() would drop the end of the
    // existing text instead. With a limit of 10 and 8 characters present, "abcd" adds "ab".
    const int room = character_limit > 0 ? character_limit - length(text_) : length(clean);
    if (room <= 0) return;
    clean = cut(std::move(clean), room);
    auto b = boundaries(text_);
    std::string next = text_;
    next.insert(b[static_cast<size_t>(caret_)], clean);
    caret_ += length(clean);
    apply(std::move(next), true);
}

void InputField::erase(int at) {
    auto b = boundaries(text_);
    // Covers Backspace at the start (at is -1) and Delete at the end (at equals the length).
    if (at < 0 || at + 1 >= static_cast<int>(b.size())) return;
    std::string next = text_;
    next.erase(b[static_cast<size_t>(at)], b[static_cast<size_t>(at) + 1] - b[static_cast<size_t>(at)]);
    // Backspace removes the character before the caret, which steps back with it; Delete removes
    // the one after, and the caret stays.
    if (at < caret_) --caret_;
    apply(std::move(next), true);
}

void InputField::update() {
    if (!editing_) return;
    if (!interactable()) {
        deactivate();
        return;
    }
    const Input& in = world().input();
    // A press that lands anywhere but on the field ends the edit.
    for (const PointerEvent& e : in.pointer_events()) {
        if (e.type != PointerEvent::Type::Down) continue;
        Graphic* hit = UiSystem::raycast(world(), e.position);
        // Climbs the parents, so a press on a child such as the text counts as on the field.
        if (!hit || !is_under(hit->game_object(), game_object())) {
            deactivate();
            return;
        }
    }
    // The key that started the edit (Enter on a focused field, or the space
    // it typed) is not part of it.
    if (activated_frame_ == zel::time().frame_count) return;
    const int before = caret_;
    if (!in.text_input().empty()) insert(in.text_input());
    if (in.key_repeated(Key::Backspace)) erase(caret_ - 1);
    if (in.key_repeated(Key::Delete)) erase(caret_);
    if (in.key_repeated(Key::Left)) caret_ = std::max(0, caret_ - 1);
    if (in.key_repeated(Key::Right)) caret_ = std::min(length(text_), caret_ + 1);
    if (in.key_pressed(Key::Home)) caret_ = 0;
    if (in.key_pressed(Key::End)) caret_ = length(text_);
    // Restarting the blink keeps the caret lit while it moves.
    if (caret_ != before) blink_start_ = zel::time().unscaled_time;
    if (in.key_pressed(Key::Enter)) {
        // Runs while the field still counts as editing; on_end_edit follows from deactivate().
        on_submit.invoke(text_);
        deactivate();
        return;
    }
    if (in.key_pressed(Key::Escape)) deactivate();
}

void InputField::late_update() {
    if (editing_) place_caret();
}

void InputField::on_disable() {
    deactivate();
    Selectable::on_disable();
}

void InputField::refresh() {
    if (Text* t = text_component.get()) {
        t->wrap = false;  // one line, so the caret's place is the width before it
        t->set_text(text_);
    }
    if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty() && !editing_);
    place_caret();
}

Image* InputField::caret_image() {
    // Made on first need as a child of the text, and again if it has been destroyed.
    if (Image* c = caret_image_.get()) return c;
    Text* t = text_component.get();
    if (!t) return nullptr;
    auto* go = GameObject::create("Caret", &t->transform());
    auto* img = go->add_component<Image>();
    img->raycast_target = false;
    caret_image_ = img;
    return img;
}

void InputField::place_caret() {
    Text* t = text_component.get();
    if (!t) return;
    Image* c = caret_image();
    if (!c) return;
    const bool show = caret_visible();
    c->set_enabled(show);
    if (!show) return;
    c->set_color(caret_color);
    // Drawn in the text's own units, from its pivot: the caret stands at the
    // start of the first line plus the width of what comes before it.
    const Rect r = t->rect_transform()->rect();
    const float lh = t->line_height();
    const int a = static_cast<int>(t->alignment);
    const auto b = boundaries(text_);
    const float before = Text::measure(std::string_view(text_).substr(0, b[static_cast<size_t>(caret_)]), t->font_size);
    const float whole = Text::measure(text_, t->font_size);
    const float x = r.x + (r.width - whole) * static_cast<float>(a % 3) * 0.5f + before;
    const float top = r.y + r.height - (r.height - lh) * static_cast<float>(a / 3) * 0.5f;
    RectTransform* rt = c->rect_transform();
    // Anchoring at the text's pivot makes the anchored position count from the same origin as
    // rect().
    rt->anchor_min = rt->anchor_max = t->rect_transform()->pivot;
    rt->pivot = {0.5f, 1};
    rt->size_delta = {caret_width, lh};
    rt->set_anchored_position({x, top});
}

}  // namespace zel
