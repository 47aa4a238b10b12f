#pragma once
// A canvas: the root of an interface in screen space. The root canvas fills
// the screen; its units are screen pixels divided by the scale factor, which
// scales the reference resolution to the screen size (blending between
// matching the width and the height). Canvases draw in rising sorting order;
// within one, later objects in the hierarchy draw over earlier ones.
//
// A canvas below another canvas lays out like any element; with
// override_sorting it sorts its subtree on its own order.
#include "platform/object.h"
#include "platform/scene/camera.h"
#include "platform/ui/rect_transform.h"

namespace zel {

enum class RenderMode : uint8_t {
    ScreenSpaceOverlay,  // drawn over the 3D scene
    ScreenSpaceCamera,   // drawn by `camera` at plane_distance, so 3D objects can sit among the elements
};
enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    RenderMode render_mode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> camera;  // the camera of a camera-space canvas
    float plane_distance = 100;

    int sorting_order = 0;
    bool override_sorting = false;  // nested canvases only

    ScaleMode scale_mode = ScaleMode::ScaleWithScreenSize;
    Vec2 reference_resolution{1280, 720};
    float match_width_or_height = 0;  // 0 follows the width, 1 the height
    float constant_scale_factor = 1;

    // Screen pixels per canvas unit.
    float scale_factor() const;
    Vec2 screen_size() const;
    // The root canvas's size in canvas units.
    Vec2 size() const { return screen_size() / scale_factor(); }

    bool is_root() const { return root() == this; }
    // The topmost canvas above (or this one).
    Canvas* root() const;
    // The canvas whose sorting order this one's elements follow.
    const Canvas* sorting_canvas() const;
    int effective_sorting_order() const { return sorting_canvas()->sorting_order; }

    void awake() override;
};

}  // namespace zel
