/*
 * Shows a translucent second ball that follows a recorded line of angles over depth z. Create()
 * builds a rig beside the run's own, and each fixed step follow() copies that rig's position and
 * looks up the recorded angle for its z. The ghost therefore stays level with the player and
 * differs only in angle: it compares the paths, not the times.
 */
#include "run/GhostBall.h"

#include <algorithm>

#include "engine/ResourcesLoad.h"
#include "platform/interpolation.h"
#include "platform/log.h"
#include "platform/scene/renderer.h"
#include "progress/LocalDataManager.h"
#include "run/MainView.h"
#include "run/SkinShow.h"

bool GhostBall::Enabled() { return LocalDataManager::Instance().getBoolValue(kSettingKey, true); }

bool GhostBall::SetEnabled(bool on) { return LocalDataManager::Instance().setBoolValue(kSettingKey, on); }

// The line must be sorted by ascending z for the binary search. Before the first point its angle
// holds; past the last there is none, which hides the ghost.
std::optional<float> GhostBall::AngleAt(const std::vector<replay::LinePoint>& line, float z) {
    if (line.empty() || z > line.back().z) return std::nullopt;
    if (z <= line.front().z) return line.front().angle;
    // The checks above leave z beyond the first point and not past the last, so a point is found
    // and has one before it.
    auto after = std::lower_bound(line.begin(), line.end(), z,
                                  [](const replay::LinePoint& p, float v) { return p.z < v; });
    auto before = after - 1;
    const float span = after->z - before->z;
    const float t = span > 0 ? (z - before->z) / span : 1.0f;
    // Between z 10, angle 20 and z 14, angle 40, a z of 11 gives t 0.25 and angle 25. Angles blend
    // as plain numbers: 350 to 370 turns 20 forward, 350 to 10 turns 340 back.
    return before->angle + (after->angle - before->angle) * t;
}

// Returns null before creating any object if the rig, the ball root or the line is missing, so
// callers must expect no ghost.
GhostBall* GhostBall::Create(MainView& view, std::shared_ptr<const std::vector<replay::LinePoint>> line, int ball) {
    zel::GameObject* rig = view.m_ballBgObj.get();
    zel::GameObject* ballRoot = view.m_ballObjRoot.get();
    if (!rig || !ballRoot || !line || line->empty()) return nullptr;
    auto prefab = ResourcesLoad::Load<PrefabAsset>(TrackPaths::BallPath(ball));
    zel::GameObject* model = prefab ? prefab->Instantiate(nullptr) : nullptr;
    if (!model) {
        zel::log::warning("GhostBall: ball " + std::to_string(ball) + " could not be made; no ghost");
        return nullptr;
    }
    // A rig of its own beside the run's, holding the ball where the run's
    // rig holds its own.
    auto* ghostRig = zel::GameObject::create("GhostRig", rig->transform().parent());
    auto* holder = zel::GameObject::create("Ghost", &ghostRig->transform());
    // Copies the ball's offset from its rig once; turning the ghost's rig then swings its ball
    // around as the run's rig does.
    holder->transform().set_local_position(ballRoot->transform().local_position());
    SkinShow::PlaceBall(model, holder, ball);
    for (zel::Renderer* r : model->get_components_in_children<zel::Renderer>(true)) {
        zel::Material* m = r->material();
        m->transparent = true;
        m->set_color(m->color().with_alpha(kAlpha));
    }
    ghostRig->add_component<zel::Interpolation>();
    auto* ghost = ghostRig->add_component<GhostBall>();
    ghost->m_rig.reset(rig);
    ghost->m_model.reset(holder);
    ghost->m_line = std::move(line);
    ghost->follow();
    // follow() has just set the first pose; teleporting keeps the interpolation from sliding there
    // from where the rig was created.
    if (auto* interp = ghostRig->get_component<zel::Interpolation>()) interp->teleport();
    return ghost;
}

void GhostBall::fixed_update() { follow(); }

void GhostBall::follow() {
    zel::GameObject* rig = m_rig.get();
    if (!rig || !m_line) return;
    const zel::Vec3 at = rig->transform().local_position();
    const std::optional<float> angle = AngleAt(*m_line, at.z);
    // Switches the holder, not the rig that carries this component, so fixed_update() keeps
    // running and can show the ghost again if z returns to the line.
    if (zel::GameObject* model = m_model.get(); model && model->active_self() != angle.has_value())
        model->set_active(angle.has_value());
    if (!angle) return;
    // Local coordinates can be copied as they are because both rigs have the same parent.
    transform().set_local_position(at);
    transform().set_local_rotation(zel::quat_from_euler({0, 0, *angle}));
}
