/*
 * Underlines a text label with a second text of repeated underscores and makes the label
 * clickable. start() schedules Create(), which passes the label found in awake() to CreateLink();
 * that static method does all the building and works for other labels too.
 */
#include "effects/LinkButton.h"

#include <cmath>

#include "platform/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

void LinkButton::awake() { linkText.reset(game_object()->get_component<zel::Text>()); }

void LinkButton::start() {
    invoke("Create", 1, [this] { Create(); });
}

void LinkButton::Create() {
    CreateLink(linkText.get(), [this] { onButtonClick(); });
}

void LinkButton::CreateLink(zel::Text* text, std::function<void()> onClick) {
    if (!text) return;
    zel::GameObject* go = zel::GameObject::create("Underline", &text->game_object()->transform());
    auto* line = go->add_component<zel::Text>();
    line->font = text->font;
    line->font_size = text->font_size;
    line->font_style = text->font_style;
    line->alignment = text->alignment;
    line->line_spacing = text->line_spacing;
    line->wrap = text->wrap;
    line->vertical_overflow = text->vertical_overflow;
    line->set_color(text->get_color());
    // The underline lies over the label, so it must not take the presses meant for the button.
    line->raycast_target = false;
    auto* rt = line->rect_transform();
    rt->set_anchors({0, 0}, {1, 1});
    rt->size_delta = {0, 0};
    rt->set_anchored_position({0, 0});

    line->set_text("_");
    // Measured only after the font settings are copied, because the width depends on them.
    const float one = line->preferred_width();
    // A label 104 wide with an underscore 10 wide gets 10 of them; a zero width falls back to one.
    const long n = one > 0 ? std::lrint(text->preferred_width() / one) : 1;  // halves to even
    std::string underline = "_";
    while (static_cast<long>(underline.size()) < n) underline += "_";
    line->set_text(underline);

    zel::GameObject* owner = text->game_object();
    auto* button = owner->get_component<zel::Button>();
    // A button already on the label is reused, and its earlier listeners stay.
    if (!button) button = owner->add_component<zel::Button>();
    button->on_click.add_listener(std::move(onClick), button);
}

void LinkButton::onButtonClick() { zel::log::info("onClick"); }
