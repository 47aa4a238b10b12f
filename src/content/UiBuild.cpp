/*
 * Builds interface trees in layers: make_rect creates the object and its layout, make_image and
 * make_text put a graphic on it, and make_slider and make_button combine those. Parents must exist
 * before their children, so each builder takes the parent's transform and returns the new
 * component. shadowed_text makes two texts from one Place and links them through
 * LabelShadow::source, which late_update reads to keep the copy in step with its label.
 */
#include "content/UiBuild.h"

#include "ads/standins/AdStageView.h"
#include "platform/world.h"

namespace content {

zel::Canvas* make_canvas(const std::string& name, int sorting_order, zel::Transform* parent) {
    auto* go = zel::GameObject::create(name, parent);
    go->add_component<zel::RectTransform>();
    auto* canvas = go->add_component<zel::Canvas>();
    canvas->sorting_order = sorting_order;
    canvas->scale_mode = zel::ScaleMode::ScaleWithScreenSize;
    canvas->reference_resolution = {1280, 720};
    canvas->screen_match = zel::ScreenMatch::ShortSide;
    // The ad banner's band is no part of the game's screen.
    canvas->inset_bottom = AdStageView::kBandHeight;
    return canvas;
}

zel::RectTransform* make_rect(const std::string& name, zel::Transform* parent, const Place& place) {
    auto* go = zel::GameObject::create(name, parent);
    auto* rt = go->add_component<zel::RectTransform>();
    rt->set_anchors(place.anchor_min, place.anchor_max);
    rt->pivot = place.pivot;
    rt->size_delta = place.size;
    rt->set_anchored_position(place.position);
    return rt;
}

zel::Image* make_image(const std::string& name, zel::Transform* parent, const Place& place, zel::Color color,
                       const std::string& sprite_path) {
    auto* rt = make_rect(name, parent, place);
    auto* img = rt->game_object()->add_component<zel::Image>();
    img->set_color(color);
    if (!sprite_path.empty()) img->load_sprite(sprite_path);
    return img;
}

zel::Text* make_text(const std::string& name, zel::Transform* parent, const Place& place, const std::string& text,
                     int font_size, zel::Color color, zel::TextAnchor align) {
    auto* rt = make_rect(name, parent, place);
    auto* t = rt->game_object()->add_component<zel::Text>();
    t->set_text(text);
    t->font_size = font_size;
    t->alignment = align;
    t->set_color(color);
    // Labels take no raycasts, so a button's text does not come between the pointer and the image
    // that is its target.
    t->raycast_target = false;
    return t;
}

zel::Slider* make_slider(const std::string& name, zel::Transform* parent, const Place& place, zel::Color back,
                         zel::Color fill) {
    auto* bg = make_image(name, parent, place, back);
    auto* area = make_rect("Fill Area", &bg->transform(), Place::fill());
    auto* fill_img = make_image("Fill", &area->transform(), Place::fill(), fill);
    fill_img->raycast_target = false;
    auto* slider = bg->game_object()->add_component<zel::Slider>();
    slider->set_fill_rect(fill_img->rect_transform());
    // The bar only displays a value: it refuses input, and its starting 0 is set without notifying
    // listeners.
    slider->set_interactable(false);
    slider->set_value_without_notify(0);
    return slider;
}

zel::Button* make_button(const std::string& name, zel::Transform* parent, const Place& place, zel::Color color,
                         const std::string& label, int font_size, zel::Color label_color) {
    auto* img = make_image(name, parent, place, color);
    auto* button = img->game_object()->add_component<zel::Button>();
    button->target_graphic = img;
    // An empty label creates no "Text" child, so code that looks for one must allow for its
    // absence.
    if (!label.empty()) make_text("Text", &img->transform(), Place::fill(), label, font_size, label_color);
    return button;
}

void LabelShadow::late_update() {
    if (!world().watched()) return;
    zel::Text* src = source.get();
    auto* self = game_object()->get_component<zel::Text>();
    if (!self) return;
    // A missing source counts as not drawn. Only the text component is disabled, not the object,
    // so this update can show the shadow again later.
    const bool shown = src && src->is_drawn();
    self->set_enabled(shown);
    if (!shown) return;
    if (self->text() != src->text()) self->set_text(src->text());
    const zel::Color c = src->get_color();
    // Weighted brightness picks the opposite tone: white gives 1.0 and a dark shadow, pure red
    // gives 0.3 and a white one. Multiplying by the label's alpha makes both fade together; at
    // alpha 0.5 the dark shadow has 0.275.
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    self->set_color(luma > 0.5f ? zel::Color{0.05f, 0.05f, 0.1f, 0.55f * c.a} : zel::Color{1, 1, 1, 0.6f * c.a});
}

zel::Text* shadowed_text(const std::string& name, zel::Transform* parent, const Place& place, const std::string& text,
                         int size, zel::Color color, zel::FontStyle style) {
    Place under = place;
    under.position += zel::Vec2(2, -3);
    zel::Text* shadow = make_text(name + "Shadow", parent, under, text, size, color);
    zel::Text* label = make_text(name, parent, place, text, size, color);
    // The style is copied once here. late_update does not follow style, font size or position, so
    // a later change to those must be made on both texts.
    shadow->font_style = label->font_style = style;
    shadow->game_object()->add_component<LabelShadow>()->source.reset(label);
    return label;
}

}  // namespace content
