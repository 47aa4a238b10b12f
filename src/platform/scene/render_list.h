#pragma once
// What a camera draws, in the order to draw it: the renderers that are drawn,
// on layers the camera renders, opaque ones first (by queue, sorting order,
// then near to far) and transparent ones after (by sorting order, queue,
// then far to near). Objects deeper in the hierarchy order break ties, so
// the list is the same every frame. Meshes under an InterfaceRoot (every
// canvas is one) are left out: the interface draws them.
#include <vector>

#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"

namespace zel {

class World;

// A root whose meshes the interface pass draws among its widgets instead of
// the scene pass. The canvas derives from it, so the scene layer can leave
// those meshes out without knowing the interface toolkit above it.
class InterfaceRoot : public Component {};

struct RenderItem {
    Renderer* renderer;
    Material* material;  // may be null: the backend uses its default
    int queue;
    float depth;  // distance of the bounds' centre in front of the camera
};

// Transient: the pointers hold until objects are next destroyed.
std::vector<RenderItem> render_list(const World& w, const Camera& camera);

}  // namespace zel
