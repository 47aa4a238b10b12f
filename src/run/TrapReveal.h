#pragma once
// Brings a revealed trap into the picture: its meshes grow from a fraction
// of their size into place over a fraction of a second, with a small
// overshoot, instead of standing there fully formed in one frame. The
// drawing only: the trap's volumes are whole from the reveal on, so the
// rules are as they were. It runs on game time (a pause holds it) and
// removes itself when done.
#include <vector>

#include "platform/object.h"

namespace zel {
class MeshRenderer;
}

class TrapReveal : public zel::Component {
public:
    static constexpr float kSeconds = 0.35f;
    static constexpr float kStartScale = 0.2f;

    // Every mesh under the object, shown or not when the reveal starts.
    void awake() override;
    void update() override;
    void on_destroy() override;

    // The drawn scale at that many seconds into the reveal.
    [[nodiscard]] static float ScaleAt(float seconds);

private:
    void apply(float scale);

    std::vector<zel::Ref<zel::MeshRenderer>> m_meshes;
    float m_elapsed = 0;
};
