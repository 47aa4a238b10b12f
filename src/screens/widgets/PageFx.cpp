/*
 * Finds the mask behind a panel and starts the removal of the panel's pieces. ClosePieces()
 * returns at once while its fades play on, so hiding or destroying the panel itself is left to the
 * caller.
 */
#include "screens/widgets/PageFx.h"

#include "platform/scene/particle_system.h"
#include "platform/scene/skeleton.h"
#include "platform/tween.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace PageFx {

// Null both for a panel without a parent and for a parent without an image, so callers must check.
zel::Image* ParentImage(const zel::GameObject& panel) {
    zel::GameObject* parent = panel.parent_object();
    return parent ? parent->get_component<zel::Image>() : nullptr;
}

void ClosePieces(zel::GameObject& panel, const CloseRules& rules) {
    auto& tw = zel::tweens(panel.world());
    for (zel::ParticleSystem* ps : panel.get_components_in_children<zel::ParticleSystem>()) {
        if (rules.destroyParticleObjects) zel::destroy(ps->game_object());
        else zel::destroy(ps);
    }
    for (zel::Image* image : panel.get_components_in_children<zel::Image>()) tw.fade(*image, 0, kPieceFadeSeconds);
    for (zel::Text* text : panel.get_components_in_children<zel::Text>()) {
        if (rules.destroyTexts) zel::destroy(text->game_object());
        else tw.fade(*text, 0, kPieceFadeSeconds);
    }
    if (rules.clearInputs)
        for (zel::InputField* field : panel.get_components_in_children<zel::InputField>()) field->set_text("");
    for (zel::SkeletonAnimation* anim : panel.get_components_in_children<zel::SkeletonAnimation>()) {
        // The getter supplies the starting value, so a skeleton already at alpha 0.5 fades from
        // there and does not jump to 1.
        tw.to(
            anim, [anim] { return anim->alpha(); }, [anim](float a) { anim->set_alpha(a); }, 0.0f, kPieceFadeSeconds);
    }
}

}  // namespace PageFx
