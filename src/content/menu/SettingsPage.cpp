// The settings page. An empty hidden root until the page is authored.
#include "content/menu/MenuPages.h"

#include "platform/object.h"

namespace content {

zel::GameObject* BuildSettingsPage(zel::GameObject& canvas) {
    auto* page = zel::GameObject::create("Settings", &canvas.transform());
    page->set_active(false);
    return page;
}

}  // namespace content
