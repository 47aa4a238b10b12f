#pragma once
// A canvas: the root of an interface in screen space. The root canvas fills
// the screen; its units are screen pixels divided by the scale factor, which
// scales the reference resolution to the screen size (blending between
// matching the width and the height). Canvases draw in rising sorting order;
// within one, later objects in the hierarchy draw over earlier ones.
//
// A canvas below another canvas lays out like any element; with
// override_sorting it sorts its subtree on its own order.
//
// Camera space. A root canvas in ScreenSpaceCamera mode with a live, enabled
// camera is laid out exactly as an overlay one (so hit tests are the same)
// but stands on a plane plane_distance world units in front of that camera,
// filling its view: a screen pixel of the layout is where the camera sees
// the plane. Its widgets draw as before; the difference is for 3D models
// (MeshRenderers) placed under its elements: they are drawn by the
// interface, not the scene, in their place among the widgets (after what
// comes before them in the hierarchy, under what comes after), lit by the
// scene's lights, depth-tested among themselves (each run of models that
// follow each other in the hierarchy clears the depth once), clipped by the
// rect masks above them, with no fog, whatever layers the camera renders.
// Their world matrix is camera_space_matrix(): the element they sit under
// places, turns and scales them (a panel popping in carries its model), one
// local unit is one canvas unit, and local -z comes towards the camera, so a
// model 100 units across under a 1280 x 720 canvas spans 100 / 720 of the
// screen's height. Particles and trails under such a canvas are still drawn
// by the scene at their own transforms. Without a camera (or with it
// switched off) the canvas draws as an overlay, and so do the models under
// it: not at all.
//
// Depth is real: a model 1102 canvas units in front of the plane (the shop's
// condition panel) stands 1102 x (world units per canvas unit) nearer the
// camera. Through a perspective camera whose view holds 720 canvas units,
// that is more than the plane's whole distance at any distance, so such a
// canvas wants an orthographic camera of its own: depth above the main
// camera, clear_flags Nothing and culling_mask 0 (it draws nothing of the
// scene), and a plane_distance beyond the model's z in world units.
//
// Order: canvases draw in rising sorting order whatever their mode; at the
// same order overlay canvases draw over camera-space ones.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "platform/scene/camera.h"
#include "platform/scene/render_list.h"
#include "platform/ui/rect_transform.h"

namespace zel {

enum class RenderMode : uint8_t {
    ScreenSpaceOverlay,  // drawn over the 3D scene
    ScreenSpaceCamera,   // drawn by `camera` at plane_distance, so 3D objects can sit among the elements
};
enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize meets the screen: blending the width and height
// matches, or turning the reference to the screen's orientation and taking
// the smaller factor of its short and long sides, so the canvas holds at
// least the reference in either orientation; on shapes at least as long as
// the reference (16:9 to 21:9, 9:16 to 9:19.5) its short side is exactly the
// reference's.
enum class ScreenMatch : uint8_t { WidthOrHeight, ShortSide };

class Canvas : public InterfaceRoot {
public:
    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Every canvas of the process in no particular order, destroyed ones
    // included until freed: where the interface's walks look for their
    // roots, without crossing the 3D scene.
    static const std::vector<Canvas*>& all();

    RenderMode render_mode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> camera;  // the camera of a camera-space canvas
    float plane_distance = 100;

    int sorting_order = 0;
    bool override_sorting = false;  // nested canvases only

    ScaleMode scale_mode = ScaleMode::ScaleWithScreenSize;
    Vec2 reference_resolution{1280, 720};
    float match_width_or_height = 0;  // 0 follows the width, 1 the height
    ScreenMatch screen_match = ScreenMatch::WidthOrHeight;
    // Canvas units along the screen's bottom edge a root canvas leaves out
    // of its area (a band kept for something drawn by another canvas).
    float inset_bottom = 0;
    float constant_scale_factor = 1;

    // Screen pixels per canvas unit.
    float scale_factor() const;
    Vec2 screen_size() const;
    // The root canvas's size in canvas units, less its inset band.
    Vec2 size() const {
        const Vec2 s = screen_size() / scale_factor();
        return {s.x, std::max(0.0f, s.y - inset_bottom)};
    }

    bool is_root() const { return root() == this; }
    // The topmost canvas above (or this one).
    Canvas* root() const;
    // The canvas whose sorting order this one's elements follow.
    const Canvas* sorting_canvas() const;

    // Drawing through the camera now (see above); asked of the root canvas.
    bool renders_in_camera_space() const;
    // From layout space (screen pixels x, y from the bottom left, and z in
    // the same pixel lengths, + away from the camera) to the world, at the
    // plane; the identity when not in camera space.
    Mat4 plane_to_world() const;

    void awake() override;
};

// The world matrix of an object under a camera-space canvas's element
// (see above); empty when it is under no element of one.
std::optional<Mat4> camera_space_matrix(const GameObject* go);

}  // namespace zel
