#pragma once
// Something drawn by the interface: an image or a text. A graphic has a
// colour, a tint that its button or toggle sets while pressed or disabled,
// and takes part in hit tests when it is a raycast target (alpha does not
// matter: a clear full-screen image still catches touches).
#include <memory>
#include <optional>

#include "platform/object.h"
#include "platform/scene/material.h"
#include "platform/tween_target.h"
#include "platform/rect.h"
#include "platform/ui/rect_transform.h"

namespace zel {

class Canvas;

// Interface shaders of the backend, by material shader name.
namespace ui_shader {
// Shakes the graphic as a whole: "_ShakeStrength" (0 still, 1 about ten
// pixels of a 720-pixel-tall screen) and "_ProgressRate" (0 to 1 through the
// shake; the jitter is a function of it, so a shake replays the same way).
inline constexpr const char* kShake = "UI/Shake";
// Leaves a rectangular hole: "_Center" (x, y) and the half sizes "_SliderX"
// and "_SliderY", all in the local units of the graphic's root canvas.
inline constexpr const char* kRectHole = "UI/RectHole";
}  // namespace ui_shader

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

    // A material that changes how the backend draws the graphic (its shader
    // and named properties, see render/ui_pass.h); null draws the default
    // way. Shared: properties set on it reach every graphic that uses it.
    const std::shared_ptr<Material>& material() const { return material_; }
    void set_material(std::shared_ptr<Material> m) { material_ = std::move(m); }

    // Added with the graphic when the object has none.
    RectTransform* rect_transform() const { return ensure_rect_transform(game_object()); }
    Canvas* canvas() const;
    // Enabled, on an active object, under an enabled canvas.
    bool is_drawn() const;
    // The part of the screen it may draw into, from the rect masks above
    // it; empty when nothing clips it.
    std::optional<Rect> clip_rect() const;
    // The screen point falls on the graphic and inside its clip, and no
    // enabled RaycastFilter on its object turns it away.
    virtual bool hit(Vec2 screen) const;

    void awake() override;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    std::shared_ptr<Material> material_;
};

// A component beside a graphic that lets some of its points through: where
// it answers false the graphic is not hit, so the pointer reaches whatever
// lies under it (a tutorial mask with a hole over the button to press).
struct RaycastFilter {
    virtual ~RaycastFilter() = default;
    virtual bool is_raycast_location_valid(Vec2 screen) const = 0;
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
