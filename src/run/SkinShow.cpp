/*
 * Applies a chosen skin to the scene: the tube skin's colour goes to the main camera and the ball
 * model goes onto its holder. To swap balls, a caller empties the slot with DropBall, then hands
 * the new model to PlaceBall, which does not fill the slot itself.
 */
#include "run/SkinShow.h"

#include "platform/log.h"
#include "platform/scene/camera.h"
#include "run/AppConst.h"
#include "run/TrackWindow.h"

namespace SkinShow {

void TubeBackground(int ind, const std::string& who) {
    zel::Camera* cam = zel::Camera::main();
    if (!cam) return;
    if (ind < 0 || static_cast<size_t>(ind) >= AppConst::m_bgColors.size()) {
        zel::log::warning(who + ": no background colour for tube skin " + std::to_string(ind));
        return;
    }
    cam->background_color = AppConst::m_bgColors[static_cast<size_t>(ind)];
}

void DropBall(zel::Ref<zel::GameObject>& slot) {
    if (zel::GameObject* old = slot.get()) {
        // Destruction waits for the frame's end, so unparenting first keeps the old model from
        // sitting under the holder beside its replacement.
        old->transform().set_parent(nullptr, false);
        zel::destroy(old);
    }
    slot.reset();
}

void PlaceBall(zel::GameObject* model, zel::GameObject* root, int ind) {
    model->transform().set_parent(root ? &root->transform() : nullptr, false);
    const float s = TrackPaths::BallScale(ind);
    model->transform().set_local_scale({s, s, s});
    model->transform().set_local_position({0, 0, 0});
}

}  // namespace SkinShow
