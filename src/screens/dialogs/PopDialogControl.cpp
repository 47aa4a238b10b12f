/*
 * Builds dialogs and the loading overlay from templates and hangs them under a layer found by name
 * among the active objects. Each opener finds its layer first, so no template is made when there
 * is nowhere to put it. The button wiring then searches the new dialog by object name, which works
 * only once the dialog is active and under its layer. The class keeps no record of what is open:
 * closing the loading overlay finds it again by its name.
 */
#include "screens/dialogs/PopDialogControl.h"

#include "engine/ResourcesLoad.h"
#include "platform/check.h"
#include "platform/log.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "screens/dialogs/TipsDialogView.h"
#include "engine/text/LocalizedText.h"

namespace {

// The instance is made without a parent and its local position and rotation are reset, so an
// offset saved in the template does not carry over. The caller has to parent it.
zel::GameObject* instantiate(const std::string& path) {
    auto prefab = ResourcesLoad::Load<PrefabAsset>(path);
    zel::GameObject* obj = prefab ? prefab->Instantiate(nullptr) : nullptr;
    if (!obj) {
        zel::check_failed("PopDialogControl: no template at '" + path + "'");
        return nullptr;
    }
    obj->transform().set_local_position({0, 0, 0});
    obj->transform().set_local_rotation({1, 0, 0, 0});
    return obj;
}

zel::GameObject* openUnder(zel::GameObject& layer, const std::string& path, bool activateLayer) {
    zel::GameObject* obj = instantiate(path);
    if (!obj) return nullptr;
    if (activateLayer) layer.set_active(true);
    obj->set_active(true);
    obj->transform().set_parent(&layer.transform(), false);
    return obj;
}

// Walks depth first, a parent before its children. An inactive object, or one waiting to be
// destroyed, is skipped with its whole subtree, so a dialog that is on its way out is not found
// again.
void collectActive(zel::GameObject& at, const std::string& name, std::vector<zel::GameObject*>& out) {
    if (at.destroyed() || at.destroy_pending() || !at.active_in_hierarchy()) return;
    if (at.name() == name) out.push_back(&at);
    for (auto& child : at.children()) collectActive(*child, name, out);
}

}  // namespace

// With several matches the first root that holds one wins, and within it the first in depth-first
// order. A layer that is switched off counts as missing.
zel::GameObject* PopDialogControl::FindActive(const std::string& name) {
    zel::World* w = zel::World::current();
    if (!w) return nullptr;
    for (zel::GameObject* root : w->roots()) {
        std::vector<zel::GameObject*> found;
        collectActive(*root, name, found);
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

std::vector<zel::GameObject*> PopDialogControl::FindAllActive(zel::GameObject& root, const std::string& name) {
    std::vector<zel::GameObject*> out;
    collectActive(root, name, out);
    return out;
}

// Buttons that are inactive at this moment get no callback, even if they are shown later. Passing
// the button as the listener's owner ties the callback to it.
void PopDialogControl::WireButtons(zel::GameObject& root, const std::string& name, const Callback& fn) {
    for (zel::GameObject* obj : FindAllActive(root, name))
        if (auto* button = obj->get_component<zel::Button>()) button->on_click.add_listener(fn, button);
}

zel::GameObject* PopDialogControl::popSecPageDialog(const std::string& path) {
    if (path.empty()) return nullptr;
    zel::GameObject* layer = FindActive(kDialogLayer);
    if (!layer) {
        zel::log::warning("PopDialogControl: no dialog layer for '" + path + "'");
        return nullptr;
    }
    return openUnder(*layer, path, true);
}

zel::GameObject* PopDialogControl::popSecPageDialog(const std::string& path, Callback func) {
    zel::GameObject* dialog = popSecPageDialog(path);
    if (dialog && func) WireButtons(*dialog, "button", func);
    return dialog;
}

zel::GameObject* PopDialogControl::popSecPageDialog(const std::string& path, const std::string& data, Callback func,
                                                    Callback funca) {
    zel::GameObject* dialog = popSecPageDialog(path);
    // The dialog is open by now and is returned as it is. When funca is set but func is not, the
    // message and the two closing buttons still work and only "button" stays unwired.
    if (!dialog || !funca) return dialog;
    for (zel::GameObject* tip : FindAllActive(*dialog, "tip"))
        if (auto* label = tip->get_component<zel::Text>()) label->set_text(data);
    if (func) WireButtons(*dialog, "button", func);
    WireButtons(*dialog, "button1", funca);
    WireButtons(*dialog, "close", funca);
    return dialog;
}

zel::GameObject* PopDialogControl::popDialogueBox() { return popSecPageDialog(kDialogueBox); }

zel::GameObject* PopDialogControl::popTipsDialog(text::T question, Callback func, Callback closeFunc) {
    // The text in the current language goes through the string form first, which opens and wires
    // the dialog; the label is then bound to the catalogue entry.
    zel::GameObject* dialog = popTipsDialog(text::Get(question), std::move(func), std::move(closeFunc));
    if (dialog)
        if (auto* view = dialog->get_component_in_children<TipsDialogView>())
            text::Localize(view->m_Content.get(), question);
    return dialog;
}

zel::GameObject* PopDialogControl::popTipsDialog(const std::string& data, Callback func, Callback closeFunc) {
    zel::GameObject* layer = FindActive(kDialogLayer);
    if (!layer) {
        zel::log::warning("PopDialogControl: no dialog layer for the tips dialog");
        return nullptr;
    }
    zel::GameObject* dialog = openUnder(*layer, kTipsDialog, false);
    if (!dialog) return nullptr;
    if (auto* view = dialog->get_component_in_children<TipsDialogView>())
        if (zel::Text* content = view->m_Content.get()) content->set_text(data);
    // The message is already set here, so a dialog without func still shows its text. A closeFunc
    // given alone is not wired.
    if (!func) return dialog;
    WireButtons(*dialog, "sure", func);
    if (closeFunc) WireButtons(*dialog, "close", closeFunc);
    return dialog;
}

void PopDialogControl::OpenLoading() {
    zel::GameObject* layer = FindActive(kOverlayLayer);
    if (!layer) return;
    // CloseLoading looks for exactly this name, so it is set here and not left to the template.
    // Each call adds another overlay, and each needs its own close.
    if (zel::GameObject* overlay = openUnder(*layer, kLoading, true)) overlay->set_name(kLoadingName);
}

void PopDialogControl::CloseLoading() {
    zel::GameObject* layer = FindActive(kOverlayLayer);
    if (!layer) return;
    for (auto& child : layer->children())
        if (child->name() == kLoadingName && !child->destroyed() && !child->destroy_pending()) {
            zel::destroy(child.get());
            return;
        }
}

void PopDialogControl::popDialogLogic(zel::GameObject* go) {
    zel::log::info(go ? go->name() : std::string("(none)"));
}

// For "3-17-250" the dashes are at 1 and 4, and with no third dash the piece runs to the end. For
// "1-2-3-4" the third dash at 5 ends it, leaving "3". A text ending in its second dash gives an
// empty piece.
std::string PopDialogControl::getNumText(const std::string& data) {
    size_t first = data.find('-');
    if (first == std::string::npos) return {};
    size_t second = data.find('-', first + 1);
    if (second == std::string::npos) return {};
    size_t third = data.find('-', second + 1);
    return data.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
}
