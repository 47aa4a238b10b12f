#pragma once
// The pages the main menu shows over itself. Each builder makes its page
// under the menu's interface canvas, hidden, wires it to its view component
// and returns the page's root (named "Shop", "Levels", "Settings" or "Records").
namespace zel {
class GameObject;
}
class MainMenuView;

namespace content {

zel::GameObject* BuildShopPage(zel::GameObject& canvas, MainMenuView& menu);
zel::GameObject* BuildLevelsPage(zel::GameObject& canvas);
zel::GameObject* BuildSettingsPage(zel::GameObject& canvas);
zel::GameObject* BuildRecordsPage(zel::GameObject& canvas);

}  // namespace content
