#pragma once
// What each scripted segment holds: its trap pieces, built in the trap
// root's space, and the motion content gives some of them. The prefabs are
// made from these designs, and the content checks walk the same list.
//
// The families, by tens of the segment id:
//   10        gate      a ring wall with one opening
//   20 - 26   blocks    thick blocks on the wall, leaving one or more gaps
//   30 - 37   bars      grates of square beams with bars left out
//   40 - 44   spikes    crowns and rails of cones standing on the wall
//   50, 51    channels  a long sleeve with a narrow channel, straight or twisting
//   60, 61    movers    a gate that spins or swings by itself
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/mesh.h"

enum class TrapLook { Gate, Block, Bar, Spike, Channel, Mover };

struct TrapPiece {
    std::function<std::shared_ptr<zel::Mesh>()> build;
};

// A rotator that content puts between the trap root and the pieces.
struct TrapMotion {
    enum class Kind { Swing, Spin };  // Roata1AnimationZ1, Roata1AnimationZ2
    Kind kind = Kind::Spin;
    float duration = 1;
    float pause = 0;
    int desiner = 1;
};

struct SegmentDesign {
    int id = 0;
    std::string family;
    TrapLook look = TrapLook::Block;
    std::vector<TrapPiece> pieces;
    std::optional<TrapMotion> motion;
};

// Every scripted segment: 10, 20 to 26, 30 to 37, 40 to 44, 50, 51, 60, 61.
const std::vector<SegmentDesign>& segment_designs();
const SegmentDesign* find_segment_design(int id);
// Every id with a prefab: the plain segment 0, the end segment -1 and the designs.
std::vector<int> segment_catalogue_ids();
