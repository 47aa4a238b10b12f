#pragma once
// The shared pieces of every segment prefab: resource paths, the assets
// registered once, and the helpers that put a segment's parts together.
#include <string>

#include "content/segments/SegmentDesigns.h"
#include "platform/object.h"
#include "run/TrackWindow.h"

class TunnelView;

namespace segment_assets {

inline const std::string kTubeMesh = "Mesh_Object/Tunnel_Mesh/Tube";
inline const std::string kTubeMaterial = "Mesh_Object/Tunnel_Mat/Tube";
inline const std::string kTrapMeshPrefix = "Mesh_Object/Trap_Mesh/Tunnel_";  // + id + "_" + piece
inline const std::string kTrapTexturePrefix = "Mesh_Object/Trap_Tex/";       // + look name
inline const std::string kTrapMaterialPrefix = "Mesh_Object/Trap_Mat/";      // + look name
using TrackPaths::kSegmentPrefix;
// The dark line round every trap piece, so traps stand apart from any tube
// in any trap colour: a shell drawn inside out, with no volume of its own.
inline const std::string kTrapEdgeMaterial = "Mesh_Object/Trap_Mat/Edge";
inline constexpr float kTrapEdgeWidth = 0.09f;

std::string look_name(TrapLook look);
std::string trap_piece_path(int id, size_t piece);
std::string trap_edge_path(int id, size_t piece);  // the piece's line

// Registers the tube mesh, material and the twenty skin textures, the trap
// looks and the pieces of every design.
void register_assets();

// A segment root named "Tunnel_" + id under parent, with its TunnelView and
// its tube. The view dresses the tube in the skin in effect when it starts.
zel::GameObject* make_segment_root(int id, zel::Transform* parent, TunnelView*& view);
// The "Point" box across the whole tube at kPointZ.
zel::GameObject* add_point(zel::GameObject* root);

}  // namespace segment_assets

// Registration of the prefabs, one per room of this folder.
void RegisterTrapSegments();  // the scripted segments and the plain one
void RegisterEndSegment();    // "Prefab/Game/Tunnel_-1"
void RegisterGem();           // "Mesh_Object/Ball_Prefab/Ball_Gem_01"
void RegisterTubeIcons();     // the shop's pictures "Texture/Ui/shop/Tube" + skin
