#include "screens/widgets/AddBtnPressComponent.h"

#include "platform/ui/selectable.h"
#include "screens/widgets/OnButtonAudio.h"

namespace {
template <class Control>
void addAudioTo(zel::GameObject& root) {
    for (Control* c : root.get_components_in_children<Control>()) {
        zel::GameObject* go = c->game_object();
        if (!go->get_component<OnButtonAudio>()) go->add_component<OnButtonAudio>();
    }
}
}  // namespace

void AddBtnPressComponent::update() {
    // Controls only arrive with a change of some tree's shape.
    if (seen_revision_ == zel::GameObject::tree_revision()) return;
    seen_revision_ = zel::GameObject::tree_revision();
    addAudioTo<zel::Button>(*game_object());
    addAudioTo<zel::Toggle>(*game_object());
    // What was just added moved the revision; that is already covered.
    seen_revision_ = zel::GameObject::tree_revision();
}
