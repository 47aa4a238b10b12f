#pragma once
// What the bot's units share: its tuning constants, small geometry helpers
// and the records it keeps of the track and the hand. Only the Bot*.cpp
// files include this.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/Bot.h"
#include "app/BotTrapGrid.h"
#include "app/BotTurnForecast.h"
#include "platform/physics.h"

namespace app {
namespace bot_unit {

inline constexpr float kDeg = zel::kDegToRad;
inline constexpr const char* kMenuScene = "MainMenuView";
// The wheel pays 166.875 gems a spin on average and the double pays it again.
inline constexpr int kWheelAverageWithDouble = 334;
// Beyond the ball's own radius: half a grid cell's diagonal (0.06) and half
// a degree of the traps' turn rounded to whole degrees (0.03), then what the
// plan keeps clear on top when it can.
inline constexpr float kGridSlack = 0.09f;
inline constexpr float kPlanMargin = 0.06f;
inline constexpr float kGridDz = 0.1f;
// Let go and take hold again nearer the middle when the hand is this far off
// centre and has nothing to do for a moment.
inline constexpr float kRegripOffCentre = 0.125f;  // of the screen width
inline constexpr float kEdgeMargin = 4;            // pixels the hand keeps from the screen's edge

inline float wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

inline float angle_deg(float x, float y) { return std::atan2(y, x) / kDeg; }

inline float max_axis(const zel::Mat4& m) {
    return std::max({glm::length(zel::Vec3(m[0])), glm::length(zel::Vec3(m[1])), glm::length(zel::Vec3(m[2]))});
}

inline bool shown(const zel::GameObject* o) { return o && o->active_in_hierarchy(); }
template <class T>
inline bool shown(const zel::Ref<T>& r) {
    const T* c = r.get();
    if constexpr (std::is_base_of_v<zel::GameObject, T>)
        return shown(static_cast<const zel::GameObject*>(c));
    else
        return c && c->is_active_and_enabled();
}

inline zel::GameObject* find_named(zel::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (auto& child : root->children())
        if (zel::GameObject* hit = find_named(child.get(), name)) return hit;
    return nullptr;
}

// The rig's turn about its z axis, degrees; the steering turns it about
// nothing else.
inline float rig_turn(const zel::GameObject& rig) {
    const zel::Quat& q = rig.transform().local_rotation();
    return 2.0f * std::atan2(q.z, q.w) / kDeg;
}

}  // namespace bot_unit

struct Bot::Part {
    zel::Ref<zel::Collider> collider;
    std::shared_ptr<const bot::TrapGrid> grids[2];  // in the turning frame
    bool built = false;
    bool regular = true;
    bot::TurnForecast turn;
    // Once the volume has stopped turning: its grids turned to where it
    // stands, and its place on the track.
    std::shared_ptr<const bot::TrapGrid> settled[2];
    float settled_z = 0;
};

struct Bot::Segment {
    zel::Ref<zel::GameObject> root;
    std::vector<std::unique_ptr<Part>> parts;
    std::vector<zel::Ref<zel::Collider>> gems;
    bool revealed = false;
};

struct Bot::Hand {
    bool down = false;
    zel::Vec2 pos{0, 0};
    bool tap_up = false;  // a tap's release goes out at the next step
    zel::Vec2 tap_pos{0, 0};
};

}  // namespace app
