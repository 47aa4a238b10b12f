/*
 * Collects the objects that carry particles or skeletons, then adjusts the sorting order of the
 * renderers below them.
 */
#include "effects/ParticalDepth.h"

#include <algorithm>
#include <vector>

#include "platform/scene/particle_system.h"
#include "platform/scene/skeleton.h"

void ParticalDepth::update() {
    std::vector<zel::GameObject*> hosts;
    auto add = [&hosts](zel::GameObject* go) {
        // An object with both kinds is listed once, so this list does not raise its renderers
        // twice in a frame.
        if (std::find(hosts.begin(), hosts.end(), go) == hosts.end()) hosts.push_back(go);
    };
    for (auto* ps : game_object()->get_components_in_children<zel::ParticleSystem>()) add(ps->game_object());
    for (auto* sk : game_object()->get_components_in_children<zel::SkeletonAnimation>()) add(sk->game_object());
    for (zel::GameObject* host : hosts) {
        for (zel::Renderer* r : host->get_components_in_children<zel::Renderer>()) {
            // With order 10, a renderer at 3 goes to 13 and then stays; one at -5 goes to 5 and,
            // on its next visit, to 15.
            if (order < 0)
                r->set_sorting_order(order);
            else if (r->sorting_order() < order)
                r->set_sorting_order(r->sorting_order() + order);
        }
    }
}
