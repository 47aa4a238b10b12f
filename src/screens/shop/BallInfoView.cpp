/*
 * Shows a ball's unlock condition, its progress and a turning model of it. m_ballInd has to be set
 * before showView, which writes the texts, removes the model shown before and builds the new one
 * under m_kuang. on_enable and on_disable switch the canvas between camera space and overlay,
 * apart from what showView does.
 */
#include "screens/shop/BallInfoView.h"

#include <string>

#include "engine/ResourcesLoad.h"
#include "platform/log.h"
#include "platform/scene/camera.h"
#include "run/GameManager.h"
#include "run/motion/Roata1AnimationY.h"
#include "engine/text/LocalizedText.h"
#include "progress/AchieveManager.h"

namespace {

constexpr const char* kModelPrefix = "Mesh_Object/Ball_Prefab/Ball_";

zel::GameObject* createModel(const std::string& path, zel::Transform* parent) {
    auto prefab = ResourcesLoad::Load<PrefabAsset>(path);
    return prefab ? prefab->Instantiate(parent) : nullptr;
}

// The camera draws the panel's layer while it is up, so the model joins it.
void setLayer(zel::GameObject* obj, int layer) {
    obj->set_layer(layer);
    for (size_t i = 0; i < obj->transform().child_count(); ++i)
        setLayer(obj->transform().child(i)->game_object(), layer);
}

}  // namespace

void BallInfoView::on_enable() {
    zel::Canvas* canvas = m_Canvas.get();
    if (!canvas) return;
    // A camera already set on the canvas is kept.
    if (!canvas->camera) canvas->camera = zel::Camera::main();
    canvas->render_mode = zel::RenderMode::ScreenSpaceCamera;
}

void BallInfoView::on_disable() {
    if (zel::Canvas* canvas = m_Canvas.get()) canvas->render_mode = zel::RenderMode::ScreenSpaceOverlay;
}

void BallInfoView::showView() {
    GameManager& gm = GameManager::Instance();
    if (const auto words = AchieveManager::GetBallReLockWords(m_ballInd))
        text::Localize(m_tiaojianTxt.get(), words->key, {words->number});
    else if (m_tiaojianTxt)
        m_tiaojianTxt->set_text("");
    if (m_jinduTxt) m_jinduTxt->set_text(gm.GetBallReLockJinduStr(m_ballInd));

    if (zel::GameObject* old = m_ballObj.get()) {
        // Hidden first, so the old model is out of view beside the new one whenever the
        // destruction takes effect.
        old->set_active(false);
        zel::destroy(old);
    }
    // Cleared here so that the early returns below leave null, not the model just destroyed.
    m_ballObj.reset();
    zel::GameObject* frame = m_kuang.get();
    if (!frame) return;

    const int n = m_ballInd;
    // Numbers below 10 are padded to two digits: 7 gives "Ball_07", 12 gives "Ball_12".
    const std::string path = kModelPrefix + (n < 10 ? "0" + std::to_string(n) : std::to_string(n));
    int shown = n;
    zel::GameObject* model = createModel(path, &frame->transform());
    if (!model) {
        zel::log::warning("shop: no ball model at " + path + ", showing ball 01");
        shown = 1;
        model = createModel(std::string(kModelPrefix) + "01", &frame->transform());
    }
    if (!model) return;
    // The scale of the model shown: ball 01 standing in is of normal size.
    const float scale = IsSmallModel(shown) ? kSmallModelScale : 1.0f;
    model->transform().set_local_scale({scale, scale, scale});
    model->transform().set_local_position({kModelX, kModelY, kModelZ});
    // Done once the model is in place, with the frame's own layer, so it follows the panel if that
    // moves to another layer.
    setLayer(model, frame->layer());
    model->add_component<Roata1AnimationY>();
    m_ballObj = model;
}
