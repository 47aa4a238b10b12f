// The run scene "MainView": the rig that carries the ball and the camera, the
// track root beside it on the same axis, the touch area, the labels and
// progress bar, the start overlay with its finger hint, and the fail and
// prize-wheel panels, all wired to the run screen.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/ContentParts.h"
#include "content/UiBuild.h"
#include "content/menu/MenuContent.h"
#include "content/menu/ShopKit.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/scenes/PointFloaters.h"
#include "content/scenes/RunSceneNames.h"
#include "content/segments/Geometry.h"
#include "engine/text/LocalizedText.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "platform/scene/material.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/trail_renderer.h"
#include "platform/ui/events.h"
#include "platform/ui/sprite.h"
#include "platform/world.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"
#include "screens/PauseView.h"

namespace {

using content::Place;
using zel::Color;
using zel::Vec2;
using zel::Vec3;
namespace names = run_scene_names;

// The run's labels are white with a dark rim, which reads over every tube
// skin, light or dark, and over the bright badges of the bar.
const Color kHudText = Color::white();
const Color kHudRim = panel_kit::kRimColor;

// Shows its image only while the target is shown (the bar's rim, which is
// drawn under the bar and so cannot be its child).
class ShownWith : public zel::Component {
public:
    zel::Ref<zel::GameObject> target;

    // Also before the first picture, which is drawn before any late update.
    void start() override { late_update(); }
    void late_update() override {
        auto* image = game_object()->get_component<zel::Image>();
        const bool shown = target.get() && target->active_in_hierarchy();
        if (image && image->enabled() != shown) image->set_enabled(shown);
    }
};

// The top row: the gem pill in the right corner and, centred, the score or
// the level bar with its end badges.
constexpr float kTopMargin = 20;
constexpr Vec2 kPillSize{180, 60};
constexpr float kPillRight = 30;  // from the right edge to the pill
constexpr float kBarWidth = 460;
constexpr float kBadge = 64;
constexpr float kScoreWidth = 400;
constexpr float kRowGap = 12;

// A window too narrow for the pill and the centred score or bar side by
// side (a portrait phone) gets the centred ones a row lower, under the pill,
// so nothing of the HUD lies over anything else.
class TopRowFit : public zel::Component {
public:
    struct Item {
        zel::Ref<zel::RectTransform> rect;
        float y = 0;          // its place in the top row
        float half_width = 0; // half of what it covers across, end badges and all
    };
    zel::Ref<zel::RectTransform> area;
    std::vector<Item> items;

    void start() override { fit(); }
    void late_update() override { fit(); }

private:
    void fit() {
        zel::RectTransform* a = area.get();
        if (!a) return;
        const float room = a->size().x / 2 - kPillRight - kPillSize.x - kRowGap;
        const float drop = kPillSize.y + kRowGap;
        for (Item& it : items) {
            zel::RectTransform* rt = it.rect.get();
            if (!rt) continue;
            const float y = it.half_width > room ? it.y - drop : it.y;
            if (rt->anchored_position().y != y) rt->set_anchored_position({rt->anchored_position().x, y});
        }
    }
};

zel::Text* rimmed(zel::Text* label, float width) {
    label->outline_color = kHudRim;
    label->outline_width = width;
    return label;
}

constexpr const char* kTrailMaterial = "Mesh_Object/Effect/Mat/RunEf";

// A soft round dot, so the trail's particles read as sparks, not squares.
std::shared_ptr<zel::Asset> paintTrailMaterial() {
    constexpr int n = 32;
    auto tex = std::make_shared<zel::Texture>(n, n, Color::clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            tex->set_pixel(x, y, Color::white().with_alpha(a * a));
        }
    auto m = std::make_shared<zel::Material>("Particles");
    m->set_main_texture(tex);
    return m;
}

constexpr const char* kStripMaterial = "Mesh_Object/Effect/Mat/RunEf_Strip";

// Across the ribbon (v) it is brightest in the middle and melts away at its
// edges, so the trail reads as a streak of light rather than a flat band.
std::shared_ptr<zel::Asset> paintStripMaterial() {
    constexpr int w = 8, h = 32;
    auto tex = std::make_shared<zel::Texture>(w, h, Color::clear());
    for (int y = 0; y < h; ++y) {
        const float across = std::abs((y + 0.5f) / h * 2 - 1);
        const float a = std::pow(std::clamp(1.0f - across, 0.0f, 1.0f), 1.6f);
        for (int x = 0; x < w; ++x) tex->set_pixel(x, y, Color::white().with_alpha(a));
    }
    auto m = std::make_shared<zel::Material>("Particles");
    m->set_main_texture(tex);
    return m;
}

std::shared_ptr<zel::Material> sparkMaterial() { return zel::Resources::load<zel::Material>(kTrailMaterial); }
std::shared_ptr<zel::Material> stripMaterial() { return zel::Resources::load<zel::Material>(kStripMaterial); }

zel::GameObject* buildRig(zel::Transform* root, MainView& view) {
    namespace geo = segment_geometry;
    auto* rig = zel::GameObject::create(names::kRig, root);
    auto* mover = rig->add_component<MoveAnimation>();
    // Calm at first (a segment every 1.25 s); the track builder adds 3 units a
    // second after 10, 21, 33 ... segments.
    mover->m_duration = names::kStartSpeed;

    auto* ballRoot = zel::GameObject::create(names::kBallRoot, &rig->transform());
    ballRoot->transform().set_local_position({0, -geo::kBallPathRadius, 0});

    auto* trail = zel::GameObject::create(names::kTrail, &ballRoot->transform());
    trail->transform().set_local_euler_angles({0, 180, 0});  // the cone opens backwards
    auto* ps = trail->add_component<zel::ParticleSystem>();
    ps->simulation_space = zel::SimulationSpace::World;
    ps->start_lifetime = {0.35f, 0.5f};
    ps->start_speed = {0.5f, 1.5f};
    ps->start_size = {0.4f, 0.6f};
    ps->end_size_factor = 0;
    ps->end_color = Color::white().with_alpha(0);
    ps->emission_rate = 40;
    ps->shape_radius = 0.25f;
    ps->shape_angle = 12;
    ps->set_shared_material(sparkMaterial());
    auto* tr = trail->add_component<zel::TrailRenderer>();
    tr->time = 0.35f;
    tr->start_width = 0.8f;
    tr->end_width = 0;
    tr->set_shared_material(stripMaterial());

    // Carried by the rig: a drag turns the tube around the player.
    auto* cam = zel::GameObject::create(names::kCamera, &rig->transform());
    cam->set_tag("MainCamera");
    cam->transform().set_local_position({0, -1.2f, -6.5f});
    cam->transform().set_local_euler_angles({9, 0, 0});
    auto* camera = cam->add_component<zel::Camera>();
    camera->field_of_view = 62;
    // A tall window sees the tube as wide as a 16:9 one does, so the traps
    // along its sides stay in sight.
    camera->min_view_aspect = 16.0f / 9.0f;
    camera->near_clip = 0.1f;
    camera->far_clip = 400;
    // The far end of the window melts into the tube's colour well before the
    // last segment, so the traps revealed ahead come out of a haze instead
    // of appearing half-way down a tube that goes on without them.
    camera->fog_start = 24;
    camera->fog_end = 120;

    auto* light = zel::GameObject::create(names::kLight, &rig->transform());
    light->transform().set_local_euler_angles({35, 0, 0});
    light->add_component<zel::Light>()->intensity = 1.0f;

    view.m_ballBgObj.reset(rig);
    view.m_ballObjRoot.reset(ballRoot);
    view.m_ballRunEf.reset(trail);
    return rig;
}

void buildHud(zel::Transform* canvas, MainView& view) {
    auto* hud = content::make_rect(names::kHud, canvas, Place::fill());
    hud->game_object()->add_component<PointFloaters>()->ball = view.m_ballObjRoot;

    auto* fit = hud->game_object()->add_component<TopRowFit>();
    fit->area.reset(hud);
    auto keepInRow = [fit](zel::Component* c, float halfWidth) {
        auto* rt = c->game_object()->get_component<zel::RectTransform>();
        fit->items.push_back({zel::Ref<zel::RectTransform>(rt), rt->anchored_position().y, halfWidth});
    };

    zel::Text* score = content::make_text(names::kScoreTxt, &hud->transform(),
                                          Place::at({0.5f, 1}, {0, -70}, {kScoreWidth, 100}), "0", 72, kHudText);
    keepInRow(score, kScoreWidth / 2);
    score->font_style = zel::FontStyle::Bold;
    view.m_scoreTxt.reset(rimmed(score, 4));

    auto* coins = content::make_image(names::kCoinBg, &hud->transform(), Place::at({1, 1}, {-kPillRight - kPillSize.x / 2, -kTopMargin - kPillSize.y / 2}, kPillSize),
                                      Color{0.05f, 0.07f, 0.13f, 0.72f});
    coins->set_sprite(panel_art::Card(static_cast<int>(kPillSize.x), static_cast<int>(kPillSize.y)));
    coins->raycast_target = false;
    content::make_image("CoinIcon", &coins->transform(), Place::at({0, 0.5f}, {32, 0}, {44, 44}), Color::white(),
                        panel_art::kGem)
        ->raycast_target = false;
    view.m_coinTxt.reset(rimmed(content::make_text(names::kCoinTxt, &coins->transform(),
                                                   Place::at({0.5f, 0.5f}, {22, 0}, {110, 50}), "0", 34,
                                                   Color::white()),
                                2));

    // A light rim round a dark, nearly opaque track, so the bar's length
    // shows before the fill reaches it on any tube.
    zel::Image* rim = content::make_image(names::kMisSlider + std::string("Rim"), &hud->transform(),
                                          Place::at({0.5f, 1}, {0, -48}, {kBarWidth + 8, 30}), Color{1, 1, 1, 0.85f});
    rim->raycast_target = false;
    rim->set_enabled(false);  // until the bar is seen to show
    auto* bar = content::make_slider(names::kMisSlider, &hud->transform(), Place::at({0.5f, 1}, {0, -48}, {kBarWidth, 22}),
                                     Color::rgb255(22, 26, 44), Color::rgb255(255, 200, 40));
    bar->game_object()->get_component<zel::Image>()->raycast_target = false;
    // Shown, not pressed: the switched-off tint would grey the track out.
    bar->tint_by_state = false;
    bar->game_object()->get_component<zel::Image>()->set_tint(Color::white());
    rim->game_object()->add_component<ShownWith>()->target.reset(bar->game_object());
    view.m_misSlider.reset(bar);
    keepInRow(rim, kBarWidth / 2 + 4);
    keepInRow(bar, kBarWidth / 2 + kBadge / 2);
    // Deeper than the bar's yellow, so the white numbers on them read.
    auto badge = [&](const char* name, float x) {
        auto* disc = content::make_image(std::string(name) + "Bg", &bar->transform(),
                                         Place::at({x, 0.5f}, {0, 0}, {kBadge, kBadge}), Color::rgb255(236, 128, 20),
                                         panel_art::kRoundButton);
        disc->raycast_target = false;
        zel::Text* number = content::make_text(name, &disc->transform(), Place::fill(), "1", 30, Color::white());
        number->font_style = zel::FontStyle::Bold;
        return rimmed(number, 3);
    };
    view.m_misSLv.reset(badge(names::kMisSLv, 0));
    view.m_misNLv.reset(badge(names::kMisNLv, 1));
    zel::Text* percent = content::make_text(names::kSliVal, &bar->transform(),
                                            Place::at({0.5f, 0}, {0, -30}, {200, 40}), "0%", 28, kHudText);
    percent->font_style = zel::FontStyle::Bold;
    view.m_sliVal.reset(rimmed(percent, 3));
}

void buildStartOverlay(zel::Transform* canvas, MainView& view) {
    // Nothing here catches the pointer: the first press must reach the touch
    // area below, which starts the level and the drag at once.
    auto* overlay = content::make_rect(names::kStartOverlay, canvas, Place::fill());
    overlay->game_object()->set_active(false);
    // As wide as the window less a margin, so a portrait window holds it.
    zel::Text* hint = content::make_text(names::kHint, &overlay->transform(),
                                         Place{{0, 0.5f}, {1, 0.5f}, {0, 150}, {-40, 60}}, names::kHintText, 40,
                                         kHudText);
    text::Localize(hint, text::T::RunStartHint);
    hint->font_style = zel::FontStyle::Bold;
    rimmed(hint, 4);
    auto* finger = content::make_image(names::kFinger, &overlay->transform(),
                                       Place::at({0.5f, 0.5f}, {0, -256}, {112, 140}), Color::white(),
                                       panel_art::kFinger);
    finger->raycast_target = false;
    view.m_mainMenuView.reset(overlay->game_object());
    view.m_finger.reset(finger->game_object());
}

void buildTouchArea(zel::Transform* canvas, MainView& view) {
    auto* area = content::make_image(names::kTouchArea, canvas, Place::fill(), Color::clear());
    auto* trigger = area->game_object()->add_component<zel::EventTrigger>();
    MainView* v = &view;
    trigger->pointer_down.add_listener([v](const zel::PointerEventData&) { v->onTouchEnter(); }, v);
    trigger->pointer_up.add_listener([v](const zel::PointerEventData&) { v->onTouchExit(); }, v);
}

void buildRunScene() {
    // The run never opens the shop: its pictures painted ahead go with the
    // menu, and the menu paints them again when it is back.
    shop_kit::ReleaseShopPictures();
    RegisterPanelContent();  // the HUD shares the panels' pictures
    auto* root = zel::GameObject::create(names::kRoot);
    auto* view = root->add_component<MainView>();

    auto* track = zel::GameObject::create(names::kTrack, &root->transform());
    view->m_trapRoot.reset(track);
    buildRig(&root->transform(), *view);

    zel::Canvas* canvas = content::make_canvas(names::kCanvas, 0, &root->transform());
    zel::Transform* ct = &canvas->transform();
    // Later siblings draw and hit-test over earlier ones.
    buildTouchArea(ct, *view);
    buildHud(ct, *view);
    buildStartOverlay(ct, *view);
    RunPanels panels = BuildRunPanels(ct);
    view->m_faileView.reset(panels.fail);
    view->m_winView.reset(panels.win);

    auto* pause = root->add_component<PauseView>();
    pause->m_panel.reset(BuildPausePanel(ct, pause));
    pause->m_startOverlay.reset(view->m_mainMenuView.get());
    BuildDialogLayers(ct, &root->transform());
}

}  // namespace

void RegisterRunScene() {
    panel_art::Register();
    zel::Resources::add_asset(kTrailMaterial, paintTrailMaterial);
    zel::Resources::add_asset(kStripMaterial, paintStripMaterial);
    zel::SceneRegistry::add(names::kScene, [](zel::World&) { buildRunScene(); });
}
