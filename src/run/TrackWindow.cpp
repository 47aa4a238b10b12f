/*
 * Turns kind numbers and script tokens into segment prefabs, lays the segments end to end along
 * local z and keeps a list of the live ones. Append ties the steps together: the new segment is
 * placed at startZ, the list loses its dead and oldest entries, and the newcomer goes to the back.
 * The window and startZ belong to the caller and are changed in place. RevealTrap picks by
 * position from the front, so it relies on Append keeping the list in laying order.
 */
#include "run/TrackWindow.h"

#include <algorithm>

#include "engine/ResourcesLoad.h"
#include "platform/check.h"
#include "platform/log.h"
#include "run/TunnelView.h"

namespace {

std::string twoDigits(int ind) { return (ind >= 0 && ind < 10 ? "0" : "") + std::to_string(ind); }

// A failed load and a failed instantiation end the same way, with a logged check and null. The
// object is made without a parent; Place gives it one.
zel::GameObject* instantiate(const std::string& path) {
    zel::GameObject* obj = nullptr;
    if (auto prefab = ResourcesLoad::Load<PrefabAsset>(path)) obj = prefab->Instantiate(nullptr);
    if (!obj) zel::check_failed("MainView: segment '" + path + "' could not be made");
    return obj;
}

}  // namespace

namespace TrackWindow {

zel::GameObject* MakeSegment(int tp) {
    const std::string path = TrackPaths::TunnelPathForKind(tp);
    zel::GameObject* obj = instantiate(path);
    if (!obj) return nullptr;
    if (auto* tv = obj->get_component<TunnelView>())
        tv->m_trapInd = tp;
    else
        zel::check_failed("MainView: segment '" + path + "' has no TunnelView");
    // A segment lacking a TunnelView is still returned, so it fills its stretch of track;
    // RevealTrap and Reflush pass over it.
    return obj;
}

zel::GameObject* MakeSegment(const MissionData& data) {
    const std::string path = TrackPaths::TunnelPathForToken(data);
    zel::GameObject* obj = instantiate(path);
    if (!obj) return nullptr;
    if (auto* tv = obj->get_component<TunnelView>()) {
        tv->m_trapInd = data.tunId;
        tv->m_rotaVal = data.rtoVal;
        tv->m_rataSpeedInd = data.rtoInd;
    } else {
        zel::check_failed("MainView: segment '" + path + "' has no TunnelView");
    }
    return obj;
}

void Place(zel::GameObject* obj, zel::Transform* root, int32_t& startZ) {
    if (obj) {
        obj->transform().set_parent(root, false);
        obj->transform().set_local_scale({1, 1, 1});
        obj->transform().set_local_position({0, 0, static_cast<float>(startZ)});
    }
    startZ += kTunnelLength;
}

void Append(Window& window, zel::Transform* root, int32_t& startZ, zel::GameObject* obj) {
    Place(obj, root, startZ);
    // Segments destroyed elsewhere go first, so that they don't count towards the limit and push
    // out a live one.
    std::erase_if(window, [](const zel::Ref<zel::GameObject>& t) { return !t; });
    // Room is made before adding: ten entries become nine, and the newcomer makes ten again.
    if (window.size() > kWindowSize - 1) {
        if (zel::GameObject* oldest = window.front().get()) {
            oldest->transform().set_parent(nullptr, false);
            zel::destroy(oldest);
        }
        window.erase(window.begin());
    }
    if (obj) window.emplace_back(obj);
}

void RevealTrap(const Window& window) {
    if (window.size() > kRevealIndex)
        if (zel::GameObject* seg = window[kRevealIndex].get())
            if (auto* tv = seg->get_component<TunnelView>()) tv->ShowTrap();
}

void Reflush(const Window& window) {
    for (auto& t : window)
        if (zel::GameObject* seg = t.get())
            if (auto* tv = seg->get_component<TunnelView>()) tv->Reflush();
}

}  // namespace TrackWindow

namespace TrackPaths {

std::string SegmentPath(int id) { return kSegmentPrefix + std::to_string(id); }

// Numbers that have no segment of their own fall back to the base of their family, and those
// outside 10 to 69 to the plain segment: 23 gives 23, 27 gives 20, 15 gives 10, 75 gives 0.
std::string TunnelPathForKind(int tp) {
    int id = 0;
    if (tp >= 10 && tp <= 19) {
        id = 10;
    } else if (tp >= 20 && tp <= 29) {
        id = (tp >= 21 && tp <= 26) ? tp : 20;
    } else if (tp >= 30 && tp <= 39) {
        id = (tp >= 31 && tp <= 37) ? tp : 30;
    } else if (tp >= 40 && tp <= 49) {
        id = (tp >= 41 && tp <= 44) ? tp : 40;
    } else if (tp >= 50 && tp <= 59) {
        id = tp == 51 ? 51 : 50;
    } else if (tp >= 60 && tp <= 69) {
        id = tp == 61 ? 61 : 60;
    }
    return SegmentPath(id);
}

std::string TunnelPathForToken(const MissionData& data) { return SegmentPath(data.tunId); }

std::string BallPath(int ind) { return "Mesh_Object/Ball_Prefab/Ball_" + twoDigits(ind); }

std::string ImpactPath(int ind) { return "Mesh_Object/Effect/Effect_Prefab/Impact_Ball/Impact_Ball_" + twoDigits(ind); }

float BallScale(int ind) { return (ind >= 22 && ind <= 26) || (ind >= 32 && ind <= 41) ? 50.0f : 1.0f; }

}  // namespace TrackPaths
