/*
 * Works out an element's rectangle in canvas units once, at start, and hands it to the materials
 * of the particle systems below. Later moves or resizes of the element are not followed.
 */
#include "effects/MyMask.h"

#include <memory>

#include "effects/RectGuidanceController.h"
#include "platform/scene/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

void MyMask::awake() { zel::ensure_rect_transform(game_object()); }

void MyMask::start() {
    const zel::Vec2 screen = world().input().screen_size();
    // A 4:3 screen gives a factor of 1.125; a screen of no height counts as square.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    const float factor = aspect < 1.5f ? 1.5f / aspect : 1;

    zel::GameObject* canvasObj = world().find("Canvas");
    const zel::Canvas* canvas = canvasObj ? canvasObj->get_component<zel::Canvas>() : nullptr;
    if (!canvas) return;
    auto* rt = game_object()->get_component<zel::RectTransform>();
    // rect() is relative to the element's local origin, so that origin is located on the canvas
    // first and then added. With r.x at -100, a width of 200, p->x at 50 and a factor of 1, MinX
    // is -0.5 and MaxX is 1.5.
    const zel::Vec2 own = rt->local_to_screen(zel::Vec2(0, 0));
    const auto p = RectGuidanceController::WorldToCanvasPos(*canvas, {own.x, own.y, 0});
    if (!p) return;
    const zel::Rect r = rt->rect();
    MinX = (r.x + p->x) / 100 / factor;
    MinY = (r.y + p->y) / 100 / factor;
    MaxX = (r.x + p->x + r.width) / 100 / factor;
    MaxY = (r.y + p->y + r.height) / 100 / factor;
    for (zel::ParticleSystem* ps : game_object()->get_components_in_children<zel::ParticleSystem>()) {
        if (!ps->shared_material()) ps->set_shared_material(std::make_shared<zel::Material>("Particles/Default"));
        zel::Material& m = *ps->shared_material();
        m.set_float("_MinX", MinX);
        m.set_float("_MinY", MinY);
        m.set_float("_MaxX", MaxX);
        m.set_float("_MaxY", MaxY);
    }
}
