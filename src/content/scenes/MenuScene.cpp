#include "content/ContentParts.h"
#include "platform/world.h"
#include "screens/MainMenuView.h"

// The menu scene. Until the menu itself is authored it holds the menu view,
// which brings up the game manager and saves the profile when switched off.
void RegisterMenuScene() {
    zel::SceneRegistry::add("MainMenuView", [](zel::World&) {
        auto* root = zel::GameObject::create("MainMenuView");
        root->add_component<MainMenuView>();
    });
}
