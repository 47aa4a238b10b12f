/*
 * Walks each root of the world, keeps the renderers that pass the visibility, layer and interface
 * tests, and stores the queue and depth beside each one. The sort then works on those stored
 * values, so bounds and materials are looked up once per renderer and not in each comparison.
 */
#include "platform/scene/render_list.h"

#include <algorithm>

#include "platform/world.h"

namespace zel {

namespace {
// Starts at the object itself, so one that carries the InterfaceRoot counts as under it.
bool under_interface_root(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent_object())
        if (g->get_component<InterfaceRoot>()) return true;
    return false;
}
}  // namespace

std::vector<RenderItem> render_list(const World& w, const Camera& camera) {
    std::vector<RenderItem> items;
    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    for (GameObject* root : w.roots()) {
        for (Renderer* r : root->get_components_in_children<Renderer>()) {
            if (!r->is_drawn() || !camera.renders_layer(r->game_object()->layer())) continue;
            // Only mesh renderers are dropped here; other kinds of renderer below an InterfaceRoot
            // stay in the list.
            if (dynamic_cast<MeshRenderer*>(r) && under_interface_root(r->game_object())) continue;
            Material* m = r->shared_material().get();
            int queue = m ? m->render_queue() : kRenderQueueGeometry;
            // Measured along the view direction, not as a straight-line distance; negative behind
            // the camera.
            float depth = glm::dot(r->world_bounds().center() - eye, forward);
            items.push_back({r, m, queue, depth});
        }
    }
    // Halfway between the two queues, so a material queued a little after geometry still sorts as
    // opaque.
    constexpr int kFirstTransparentQueue = (kRenderQueueGeometry + kRenderQueueTransparent) / 2;
    std::stable_sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        bool ta = a.queue >= kFirstTransparentQueue, tb = b.queue >= kFirstTransparentQueue;
        if (ta != tb) return tb;
        int sa = a.renderer->sorting_order(), sb = b.renderer->sorting_order();
        if (!ta) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (sa != sb) return sa < sb;
            return a.depth < b.depth;
        }
        if (sa != sb) return sa < sb;
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.depth > b.depth;
    });
    return items;
}

}  // namespace zel
