#include "screens/widgets/GridPage.h"

#include <string>

#include "platform/scene/camera.h"
#include "platform/ui/layout.h"

void DrawOnlyUi(bool only) {
    if (zel::Camera* cam = zel::Camera::main()) cam->culling_mask = only ? zel::layer_mask({"UI"}) : zel::kAllLayers;
}

void ClearGrid(zel::GameObject* grid) {
    if (!grid) return;
    // What comes next starts at its first row: a tab opens scrolled to its
    // top, not where the last one was left. The content is pinned at its
    // start, which anchored position zero shows.
    for (zel::GameObject* g = grid; g; g = g->parent_object())
        if (auto* scroll = g->get_component<zel::ScrollView>()) {
            scroll->stop_movement();
            scroll->set_content_position({0, 0});
            break;
        }
    while (grid->transform().child_count() > 0) {
        zel::GameObject* old = grid->transform().child(0)->game_object();
        old->set_active(false);
        old->transform().set_parent(nullptr, false);
        zel::destroy(old);
    }
}

zel::GameObject* AddGridItem(const PrefabAsset& prefab, zel::GameObject* grid, int n) {
    zel::GameObject* obj = prefab.Instantiate(&grid->transform());
    if (!obj) return nullptr;
    obj->set_name("Item_" + std::to_string(n));
    obj->transform().set_local_scale({1, 1, 1});
    obj->transform().set_local_position({1, 1, 1});
    return obj;
}

void ShowGridCount(zel::Text* text, zel::Slider* bar, int count, int total) {
    if (text) text->set_text(std::to_string(count) + " / " + std::to_string(total));
    // total must not be zero. With 13 of 51 the bar gets about 0.25; the casts avoid integer
    // division, which would give 0.
    if (bar) bar->set_value(static_cast<float>(count) / static_cast<float>(total));
}
