#pragma once
// Something drawn by the interface: an image or a text. A graphic has a
// colour, a tint that its button or toggle sets while pressed or disabled,
// and takes part in hit tests when it is a raycast target (alpha does not
// matter: a clear full-screen image still catches touches).
#include <optional>

#include "platform/object.h"
#include "platform/tween_target.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"

namespace zel {

class Canvas;

class Graphic : public Component, public ColorTarget {
public:
    // Colour and alpha tweens drive these.
    Color get_color() const override { return color_; }
    void set_color(const Color& c) override { color_ = c; }

    // Set by a selectable on its target graphic; white when none.
    Color tint() const { return tint_; }
    void set_tint(const Color& c) { tint_ = c; }
    // What the backend draws with: colour times tint.
    Color draw_color() const;

    bool raycast_target = true;

    // Added with the graphic when the object has none.
    RectTransform* rect_transform() const { return ensure_rect_transform(game_object()); }
    Canvas* canvas() const;
    // Enabled, on an active object, under an enabled canvas.
    bool is_drawn() const;
    // The part of the screen it may draw into, from the rect masks above
    // it; empty when nothing clips it.
    std::optional<Rect> clip_rect() const;
    // The screen point falls on the graphic and inside its clip.
    virtual bool hit(Vec2 screen) const;

    void awake() override;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

// The part of the screen the rect masks at and above go leave to it; empty
// when nothing clips it.
std::optional<Rect> clip_rect_of(const GameObject* go);

// Clips the graphics below it to its own screen rectangle, for drawing and
// for hit tests (a scroll view's viewport).
class RectMask : public Component {
public:
    void awake() override { ensure_rect_transform(game_object()); }
};

}  // namespace zel
