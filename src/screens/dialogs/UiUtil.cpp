/*
 * Makes one text object from the template for each call and hands it to the caller; nothing here
 * keeps or removes it.
 */
#include "screens/dialogs/UiUtil.h"

#include "engine/ResourcesLoad.h"
#include "platform/check.h"
#include "platform/log.h"
#include "platform/ui/text.h"

zel::GameObject* UiUtil::ShowText(zel::Transform* tra, const zel::Vec3& pos, const std::string& txt, int size) {
    return ShowText(tra, pos, txt, 0xFFFFFFu, size);
}

zel::GameObject* UiUtil::ShowText(zel::Transform* tra, const zel::Vec3& pos, const std::string& txt,
                                  uint32_t colorint, int size) {
    auto prefab = ResourcesLoad::Load<PrefabAsset>(kShowText);
    zel::GameObject* obj = prefab ? prefab->Instantiate(nullptr) : nullptr;
    if (!obj) {
        zel::check_failed(std::string("UiUtil: no template at '") + kShowText + "'");
        return nullptr;
    }
    // The parent comes first, so the world position and the local scale set next are final; the
    // text still takes on its parent's own scaling.
    obj->transform().set_parent(tra, true);
    obj->transform().set_position(pos);
    obj->transform().set_local_scale({1, 1, 1});
    if (auto* label = obj->get_component_in_children<zel::Text>()) {
        label->set_text(txt);
        label->font_size = size;
        // 0xFF8000 splits into red 255, green 128 and blue 0.
        label->set_color(zel::Color::rgb255((colorint >> 16) & 0xFF, (colorint >> 8) & 0xFF, colorint & 0xFF));
    }
    return obj;
}
