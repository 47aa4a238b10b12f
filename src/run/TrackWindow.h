#pragma once
// The track the run screen lays ahead of the ball: the window of segments
// (made from their prefabs, placed one length apart under the track root,
// the oldest dropped as a new one comes) and the resources that segment ids
// and ball skins name. The trap colours are in run/TrapPalette.h.
//
// MainView keeps the state (its fields are what the game manager, the host
// and the tests read) and its named operations forward here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "run/MissionData.h"

namespace TrackWindow {

inline constexpr int kTunnelLength = 20;
inline constexpr std::size_t kWindowSize = 10;
inline constexpr std::size_t kRevealIndex = 4;  // 35 units ahead of the rig at each advance

// The live segments, oldest first.
using Window = std::vector<zel::Ref<zel::GameObject>>;

// A segment of that kind number, or of that script token, with its
// TunnelView set up; null (logged) when the prefab cannot be made.
zel::GameObject* MakeSegment(int tp);
zel::GameObject* MakeSegment(const MissionData& data);

// Puts obj (when not null) under root at scale 1 and local z startZ, and
// moves startZ on by one length: how the run's window and the menu's
// preview lay their segments end to end.
void Place(zel::GameObject* obj, zel::Transform* root, int32_t& startZ);

// Place()s obj, then drops the
// oldest segment once the window is full. A null obj (a segment that could
// not be made) still takes its place, so the pieces before and after it stay
// where the counters say they are.
void Append(Window& window, zel::Transform* root, int32_t& startZ, zel::GameObject* obj);

// The segment at kRevealIndex shows its trap.
void RevealTrap(const Window& window);
// Every live segment takes the current tube skin and trap colour again.
void Reflush(const Window& window);

}  // namespace TrackWindow

namespace TrackPaths {

// A segment's prefab is this + its id ("Prefab/Game/Tunnel_21"; -1 is the
// finish segment, 0 the plain one).
inline const std::string kSegmentPrefix = "Prefab/Game/Tunnel_";
std::string SegmentPath(int id);

// The resource of a kind number (plain, or the family of tens it names).
std::string TunnelPathForKind(int tp);
std::string TunnelPathForToken(const MissionData& data);
std::string BallPath(int ind);
std::string ImpactPath(int ind);
// These skins' models are authored at a fiftieth of the others' size.
float BallScale(int ind);

}  // namespace TrackPaths
