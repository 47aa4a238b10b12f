#pragma once
// Small builders for authored interface trees, so scenes and panels read as
// a list of elements rather than as transform arithmetic.
#include <string>

#include "platform/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace content {

struct Place {
    zel::Vec2 anchor_min{0.5f, 0.5f};
    zel::Vec2 anchor_max{0.5f, 0.5f};
    zel::Vec2 position{0, 0};  // anchored position
    zel::Vec2 size{100, 100};  // size delta
    zel::Vec2 pivot{0.5f, 0.5f};

    static Place centered(zel::Vec2 position, zel::Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
    static Place fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
    static Place at(zel::Vec2 anchor, zel::Vec2 position, zel::Vec2 size) { return {anchor, anchor, position, size}; }
};

// A screen-space canvas scaled from 1280x720 by its short side (landscape
// or portrait), its area above the ad banner's band.
zel::Canvas* make_canvas(const std::string& name, int sorting_order = 0, zel::Transform* parent = nullptr);
zel::RectTransform* make_rect(const std::string& name, zel::Transform* parent, const Place& place);
zel::Image* make_image(const std::string& name, zel::Transform* parent, const Place& place, zel::Color color,
                       const std::string& sprite_path = {});
zel::Text* make_text(const std::string& name, zel::Transform* parent, const Place& place, const std::string& text,
                     int font_size, zel::Color color = zel::Color::white(),
                     zel::TextAnchor align = zel::TextAnchor::MiddleCenter);
// A bar from 0 to 1: background image, fill image stretched by the value.
zel::Slider* make_slider(const std::string& name, zel::Transform* parent, const Place& place, zel::Color back,
                         zel::Color fill);
// An image with a button and a centred label (label may be empty).
zel::Button* make_button(const std::string& name, zel::Transform* parent, const Place& place, zel::Color color,
                         const std::string& label = {}, int font_size = 28,
                         zel::Color label_color = zel::Color::white());

// A copy of a label drawn just behind it in the opposite tone, so a label
// over a busy or mid-tone wall stays readable whether it is dark or light.
// It follows the label's text, colour and visibility every frame.
class LabelShadow : public zel::Component {
public:
    zel::Ref<zel::Text> source;

    void late_update() override;
};

// A label with its shadow ("<name>Shadow"), which is made first so it
// draws underneath.
zel::Text* shadowed_text(const std::string& name, zel::Transform* parent, const Place& place, const std::string& text,
                         int size, zel::Color color, zel::FontStyle style = zel::FontStyle::Normal);

}  // namespace content
