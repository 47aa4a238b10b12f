#include <algorithm>
#include <cmath>

#include "content/ContentParts.h"
#include "content/UiBuild.h"
#include "content/menu/ShopKit.h"
#include "content/procedural/Painter.h"
#include "content/procedural/Shapes.h"
#include "content/procedural/Skins.h"
#include "content/scenes/LoadingLife.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "platform/world.h"
#include "screens/AppInit.h"
#include "screens/LoadView.h"

using namespace content;

namespace {

constexpr const char* kRingSprite = "Texture/Ui/load/ring";
constexpr const char* kBallSprite = "Texture/Ui/load/ball";
const zel::Color kNight = zel::Color::rgb255(24, 26, 48);

// A thin ring with soft edges, tinted per ring.
std::shared_ptr<zel::Sprite> paintRing() {
    shapes::Painter p(256, 256);
    p.fill(shapes::ring({128, 128}, 118, 9), zel::Color::white());
    return p.sprite();
}

// The starter ball, lit from above on the left with a bright highlight, so
// it reads as a ball at a glance (the shop's pictures are painted later).
std::shared_ptr<zel::Sprite> paintBall() {
    constexpr int n = 128;
    const zel::Color body = skins::ball_look(1).main;
    const zel::Vec3 light = glm::normalize(zel::Vec3(-0.45f, 0.6f, 0.65f));
    shapes::Painter p(n, n);
    // Painted when first drawn, long after this returns: it keeps copies.
    p.shade([body, light](zel::Vec2 at, float& cover) {
        const zel::Vec2 d = (at - zel::Vec2(n / 2.0f)) / (n / 2.0f - 2);
        const float r = glm::length(d);
        cover = std::clamp((1 - r) * (n / 2.0f), 0.0f, 1.0f);
        if (cover <= 0) return zel::Color::clear();
        const zel::Vec3 normal{d.x, d.y, std::sqrt(std::max(0.0f, 1 - r * r))};
        const float lit = 0.35f + 0.75f * std::max(0.0f, glm::dot(normal, light));
        const float shine = std::pow(std::max(0.0f, glm::dot(normal, glm::normalize(light + zel::Vec3(0, 0, 1)))), 40.0f);
        zel::Color c{body.r * lit, body.g * lit, body.b * lit, 1};
        return paint::mix(c, zel::Color::white(), std::min(1.0f, shine));
    });
    return p.sprite();
}

}  // namespace

// The first scene: the title over a tube flowing towards the player with a
// ball rolling in it, the loading bar, a changing tip, and the start-up
// component.
void RegisterLoadScene() {
    shapes::add_sprite(kRingSprite, paintRing);
    shapes::add_sprite(kBallSprite, paintBall);
    zel::SceneRegistry::add("LoadScene", [](zel::World&) {
        auto* cam = zel::GameObject::create("Main Camera");
        cam->add_component<zel::Camera>()->background_color = kNight;

        zel::GameObject* init = zel::GameObject::create("AppInit");
        init->add_component<AppInit>();
        // The shop's pictures take a while to paint; the loading screen has the time.
        shop_kit::AddShopPictureWarmup(init);

        auto* canvas = make_canvas("Canvas");
        zel::Transform* root = &canvas->transform();
        make_image("Background", root, Place::fill(), kNight);

        auto* life = canvas->game_object()->add_component<LoadingLife>();
        auto* tube = make_rect("Tube", root, Place::fill());
        tube->game_object()->add_component<zel::RectMask>();
        const auto ring = zel::Resources::load<zel::Sprite>(kRingSprite);
        for (int i = 0; i < LoadingLife::kRings; ++i) {
            // Alternating the tube's two tones, as its segments do.
            const zel::Color tone = i % 2 ? zel::Color::rgb255(120, 170, 255) : zel::Color::rgb255(200, 220, 255);
            zel::Image* r = make_image("Ring" + std::to_string(i), &tube->transform(),
                                       Place::centered(LoadingLife::kTubeCentre, {40, 40}), tone.with_alpha(0));
            r->set_sprite(ring);
            r->raycast_target = false;
            life->rings[static_cast<size_t>(i)].reset(r);
        }
        zel::Image* ball =
            make_image("Ball", root, Place::centered({0, -110}, {92, 92}), zel::Color::white(), kBallSprite);
        ball->raycast_target = false;
        life->ball.reset(ball);

        auto* title = make_text("Title", root, Place::centered({0, 180}, {900, 160}), "", 96,
                                zel::Color::rgb255(255, 214, 90));
        title->font_style = zel::FontStyle::Bold;
        title->outline_color = zel::Color::rgb255(14, 18, 34);
        title->outline_width = 5;
        auto* bar = make_slider("LoadBar", root, Place::centered({0, -215}, {640, 22}),
                                zel::Color::rgb255(60, 64, 100), zel::Color::rgb255(90, 200, 255));
        bar->tint_by_state = false;
        bar->game_object()->get_component<zel::Image>()->set_tint(zel::Color::white());
        zel::Text* tip = make_text("Tip", root, Place::centered({0, -262}, {1000, 44}), "", 28,
                                   zel::Color::rgb255(220, 226, 245));
        tip->outline_color = kNight;
        tip->outline_width = 3;
        life->tip.reset(tip);

        auto* view = canvas->game_object()->add_component<LoadView>();
        view->titleText.reset(title);
        view->mSlider.reset(bar);
    });
}
