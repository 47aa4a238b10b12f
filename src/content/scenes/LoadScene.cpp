#include "content/ContentParts.h"
#include "content/UiBuild.h"
#include "content/menu/ShopKit.h"
#include "platform/scene/camera.h"
#include "platform/world.h"
#include "screens/AppInit.h"
#include "screens/LoadView.h"

using namespace content;

// The first scene: the title, the loading bar and the start-up component.
void RegisterLoadScene() {
    zel::SceneRegistry::add("LoadScene", [](zel::World&) {
        auto* cam = zel::GameObject::create("Main Camera");
        cam->add_component<zel::Camera>()->background_color = zel::Color::rgb255(24, 26, 48);

        zel::GameObject* init = zel::GameObject::create("AppInit");
        init->add_component<AppInit>();
        // The shop's pictures take a while to paint; the loading screen has the time.
        shop_kit::AddShopPictureWarmup(init);

        auto* canvas = make_canvas("Canvas");
        zel::Transform* root = &canvas->transform();
        make_image("Background", root, Place::fill(), zel::Color::rgb255(24, 26, 48));
        auto* title = make_text("Title", root, Place::centered({0, 90}, {900, 160}), "", 96,
                                zel::Color::rgb255(255, 214, 90));
        auto* bar = make_slider("LoadBar", root, Place::centered({0, -120}, {640, 22}),
                                zel::Color::rgb255(60, 64, 100), zel::Color::rgb255(90, 200, 255));

        auto* view = canvas->game_object()->add_component<LoadView>();
        view->titleText.reset(title);
        view->mSlider.reset(bar);
    });
}
