/*
 * Animates the draw scale of a trap's meshes from the moment the component is added, then destroys
 * itself. ScaleAt gives the curve, and apply writes it to the meshes gathered in awake.
 */
#include "run/TrapReveal.h"

#include "platform/scene/renderer.h"
#include "platform/time.h"
#include "platform/tween_ease.h"

float TrapReveal::ScaleAt(float seconds) {
    const float t = seconds / kSeconds;
    // Returns exactly 1 from the end on, which the equality test in update relies on to finish.
    if (t >= 1) return 1;
    return kStartScale + (1 - kStartScale) * zel::ease(zel::Ease::OutBack, t);
}

void TrapReveal::awake() {
    for (zel::MeshRenderer* r : game_object()->get_components_in_children<zel::MeshRenderer>(true)) m_meshes.emplace_back(r);
    apply(ScaleAt(0));
}

void TrapReveal::update() {
    m_elapsed += zel::time().delta_time;
    const float s = ScaleAt(m_elapsed);
    apply(s);
    if (s == 1) zel::destroy(this);
}

// Leaves the meshes at full size even if the component goes before the growth ends.
void TrapReveal::on_destroy() { apply(1); }

void TrapReveal::apply(float scale) {
    for (auto& ref : m_meshes)
        if (zel::MeshRenderer* r = ref.get()) r->draw_scale = scale;
}
