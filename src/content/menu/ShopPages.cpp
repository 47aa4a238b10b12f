// The shop and level-select pages. Empty hidden roots until the pages are
// authored, so the menu can be built against them.
#include "content/menu/MenuPages.h"

#include "platform/object.h"

namespace content {

namespace {
zel::GameObject* emptyPage(zel::GameObject& canvas, const char* name) {
    auto* page = zel::GameObject::create(name, &canvas.transform());
    page->set_active(false);
    return page;
}
}  // namespace

zel::GameObject* BuildShopPage(zel::GameObject& canvas, MainMenuView&) { return emptyPage(canvas, "Shop"); }
zel::GameObject* BuildLevelsPage(zel::GameObject& canvas) { return emptyPage(canvas, "Levels"); }

}  // namespace content
