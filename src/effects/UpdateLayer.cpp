/*
 * Runs two separate per-frame passes over a subtree: one writes a layer number into each object,
 * the other resets the placement of particle objects. The layer name is resolved again on each
 * update, so a changed m_layer applies from the next one.
 */
#include "effects/UpdateLayer.h"

#include <functional>

#include "platform/log.h"
#include "platform/scene/layers.h"
#include "platform/scene/particle_system.h"

void UpdateLayer::update() {
    const int layer = zel::layer_from_name(m_layer);
    if (layer < 0) {
        // Remembers the last name that failed, so the warning is not repeated every frame.
        if (m_warnedFor != m_layer) zel::log::warning("UpdateLayer: no layer named \"" + m_layer + "\"");
        m_warnedFor = m_layer;
        return;
    }
    // A std::function, because the lambda must call itself by name.
    std::function<void(zel::GameObject&)> set = [&](zel::GameObject& go) {
        go.set_layer(layer);
        for (const auto& child : go.children()) set(*child);
    };
    set(*game_object());
}

void UpdatePartical::update() {
    for (zel::ParticleSystem* ps : game_object()->get_components_in_children<zel::ParticleSystem>()) {
        zel::GameObject* go = ps->game_object();
        if (go == game_object()) continue;
        go->transform().set_local_position({0, 0, -200});
        go->transform().set_local_scale({5, 5, 5});
    }
}
