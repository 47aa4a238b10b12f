// The menu scene "MainMenuView": the preview tube flowing past a rolling
// ball under the camera, the title, the start prompt with its finger hint,
// the top bar with the gem balance and the best score, the bottom bar with
// the ways to the level select, the shop and the settings, the three pages,
// and the dialog layers, all wired to the menu view.
#include <memory>

#include "content/ContentParts.h"
#include "content/UiBuild.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuKit.h"
#include "content/menu/MenuNames.h"
#include "content/menu/MenuPages.h"
#include "content/menu/ShopKit.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/segments/Geometry.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "platform/scene/material.h"
#include "platform/scene/particle_system.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "screens/MainMenuView.h"
#include "screens/widgets/AddBtnPressComponent.h"
#include "screens/widgets/CoinView.h"

namespace {

using content::Place;
using zel::Color;
using zel::Vec2;
using zel::Vec3;
namespace names = menu_names;
namespace geo = segment_geometry;

// The tube flows past at this speed, and the ball rolls to match.
constexpr float kFlowSpeed = 8;
constexpr float kTopBarHeight = 120;
constexpr float kBottomBarHeight = 190;
// The words under the bottom bar's buttons, left to right.
constexpr const char* kBarLabels[] = {"Levels", "Shop", "Records", "Settings"};

void buildPreview(zel::Transform* root, MainMenuView& view) {
    auto& tw = zel::tweens();
    // The segments are all alike, so sliding the track back one segment
    // length and starting over looks like an endless tube.
    auto* track = zel::GameObject::create(names::kTrack, root);
    tw.move_local_z(track->transform(), -geo::kSegmentLength, geo::kSegmentLength / kFlowSpeed)
        .ease(zel::Ease::Linear)
        .loops(-1);
    view.m_trapRoot.reset(track);

    auto* ball = zel::GameObject::create("Ball", root);
    ball->transform().set_local_position({0, -geo::kBallPathRadius, 0});
    auto* spin = zel::GameObject::create(names::kBallRoot, &ball->transform());
    const float degreesPerSecond = kFlowSpeed / geo::kBallRadius * 57.2958f;
    tw.rotate_local_by(spin->transform(), {360, 0, 0}, 360 / degreesPerSecond).ease(zel::Ease::Linear).loops(-1);
    view.m_ballObjRoot.reset(spin);

    // Sparks stream back from the ball towards the camera, as in a run.
    auto* trail = zel::GameObject::create(names::kTrail, &ball->transform());
    trail->transform().set_local_euler_angles({0, 180, 0});
    auto* ps = trail->add_component<zel::ParticleSystem>();
    ps->simulation_space = zel::SimulationSpace::Local;
    ps->start_lifetime = {0.3f, 0.45f};
    ps->start_speed = {kFlowSpeed * 0.8f, kFlowSpeed * 1.1f};
    ps->start_size = {0.35f, 0.55f};
    ps->end_size_factor = 0;
    ps->end_color = Color::white().with_alpha(0);
    ps->emission_rate = 45;
    ps->shape_radius = 0.25f;
    ps->shape_angle = 10;
    ps->set_shared_material(zel::Resources::load<zel::Material>("Mesh_Object/Effect/Mat/RunEf"));
    view.m_ballRunEf.reset(trail);

    auto* cam = zel::GameObject::create(names::kCamera, root);
    cam->set_tag("MainCamera");
    cam->transform().set_local_position({0, -1.6f, -5.5f});
    cam->transform().set_local_euler_angles({14, 0, 0});
    auto* camera = cam->add_component<zel::Camera>();
    camera->field_of_view = 62;
    camera->near_clip = 0.1f;
    camera->far_clip = 400;

    auto* light = zel::GameObject::create("Light", root);
    light->transform().set_local_euler_angles({35, 0, 0});
    light->add_component<zel::Light>()->intensity = 1.0f;
}

zel::Button* barButton(const char* name, zel::Transform* bar, float x, Color tint, const char* icon,
                       const char* label) {
    zel::Button* b = menu_kit::RoundButton(name, bar, {x, 42}, 112, tint, icon);
    panel_kit::Label("Label", &b->transform(), {0, -70}, {200, 36}, label, {.size = 26, .bold = true});
    return b;
}

struct BarLabels {
    zel::Text* best = nullptr;
};

BarLabels buildBars(zel::Transform* canvas, MainMenuView& view) {
    // The bars take the taps that miss their buttons, so those never start a run.
    zel::Image* top = content::make_image(names::kTopBg, canvas,
                                          {{0, 1}, {1, 1}, {0, 0}, {0, kTopBarHeight}, {0.5f, 1}},
                                          Color{0.04f, 0.05f, 0.12f, 0.55f}, menu_art::kTopBar);
    view.m_topBg.reset(top->game_object());
    zel::Transform* tt = &top->transform();

    auto pill = [&](const char* name, Vec2 anchor, float x, const char* icon, Color tint) {
        zel::Image* bg = content::make_image(name, tt, Place::at(anchor, {x, -8}, {210, 64}), Color{0, 0, 0, 0.3f},
                                             panel_art::kBar);
        bg->raycast_target = false;
        content::make_image("Icon", &bg->transform(), Place::at({0, 0.5f}, {34, 0}, {48, 48}), tint, icon)
            ->raycast_target = false;
        return bg;
    };
    zel::Image* gems = pill("CoinBg", {1, 0.5f}, -130, panel_art::kGem, Color::white());
    zel::Text* coin = content::make_text(names::kCoinTxt, &gems->transform(), Place::at({0.5f, 0.5f}, {24, 0}, {140, 50}),
                                         "0", 34, Color::white());
    coin->font_style = zel::FontStyle::Bold;
    // Follows the balance as the shop spends it.
    coin->game_object()->add_component<CoinView>()->m_Txt.reset(coin);
    zel::Image* best = pill("BestBg", {0, 0.5f}, 130, menu_art::kTrophyIcon, menu_kit::kGold);
    zel::Text* bestTxt = content::make_text(names::kBestTxt, &best->transform(), Place::at({0.5f, 0.5f}, {24, 0}, {140, 50}),
                                            "0", 34, Color::white());
    bestTxt->font_style = zel::FontStyle::Bold;

    zel::Image* down = content::make_image(names::kDownBg, canvas,
                                           {{0, 0}, {1, 0}, {0, 0}, {0, kBottomBarHeight}, {0.5f, 0}},
                                           Color{0.04f, 0.05f, 0.12f, 0.6f}, menu_art::kBottomBar);
    view.m_downBg.reset(down->game_object());
    zel::Transform* dt = &down->transform();
    MainMenuView* v = &view;
    // Four across fit the narrowest canvas a portrait window gives.
    constexpr float kGap = 172;
    menu_kit::Bind(barButton(names::kLevelButton, dt, -1.5f * kGap, menu_kit::kBlue, menu_art::kLevelsIcon,
                             kBarLabels[0]),
                   v, &MainMenuView::clickMisson);
    menu_kit::Bind(barButton(names::kShopButton, dt, -0.5f * kGap, menu_kit::kPurple, menu_art::kShopIcon,
                             kBarLabels[1]),
                   v, &MainMenuView::clickShop);
    menu_kit::Bind(barButton(names::kRecordsButton, dt, 0.5f * kGap, menu_kit::kGreen, menu_art::kTrophyIcon,
                             kBarLabels[2]),
                   v, &MainMenuView::clickRecords);
    menu_kit::Bind(barButton(names::kSettingsButton, dt, 1.5f * kGap, menu_kit::kOrange, menu_art::kSettingsIcon,
                             kBarLabels[3]),
                   v, &MainMenuView::clickSysSet);
    return {bestTxt};
}

void buildFront(zel::Transform* canvas, MainMenuView& view) {
    // Anywhere between the bars starts a run, as the prompt says.
    zel::Button* start =
        content::make_button(names::kStartButton, canvas, Place::fill(), Color::clear());
    start->tint_by_state = false;
    menu_kit::Bind(start, &view, &MainMenuView::clickStartGame);

    view.titleText.reset(content::shadowed_text(names::kTitle, canvas, Place::at({0.5f, 1}, {0, -200}, {1000, 170}), "",
                                                132, menu_kit::kGold, zel::FontStyle::Bold));
    zel::Text* prompt = content::shadowed_text(names::kClickText, canvas, Place::at({0.5f, 0.5f}, {0, 28}, {800, 70}),
                                               "", 46, Color::white(), zel::FontStyle::Bold);
    // A dark rim keeps the white prompt readable on the pale tube skins,
    // even at the low end of its breathing.
    prompt->outline_color = Color::rgb255(14, 18, 34);
    prompt->outline_width = 3;
    // The prompt breathes, so the eye finds it.
    zel::tweens().fade(*prompt, 0.45f, 0.8f).ease(zel::Ease::InOutQuad).loops(-1, zel::LoopType::Yoyo);
    view.clickText.reset(prompt);
    // The keys' focus frames the prompt, not the whole screen it stands for.
    start->focus_frame.reset(prompt->rect_transform());

    // In the open space of the start area, clear above the bottom bar's
    // buttons, so its sweep never rests on one (it would read "tap this").
    zel::Image* finger = content::make_image(names::kFinger, canvas,
                                             Place::at({0.5f, 0}, {0, kBottomBarHeight + 16 + 56}, {90, 112}),
                                             Color::white(), panel_art::kFinger);
    finger->raycast_target = false;
    view.m_finger.reset(finger->game_object());
}

void buildMenuScene() {
    panel_art::Register();
    menu_art::Register();
    auto* root = zel::GameObject::create(names::kRoot);
    // Hidden while it is put together: the view's first enable, which brings
    // up the game manager, then finds every reference in place.
    root->set_active(false);
    auto* view = root->add_component<MainMenuView>();
    // Straight after the loading screen nothing is left to paint; back
    // from a run, the shop's pictures come back one a frame.
    shop_kit::AddShopPictureWarmup(root);
    buildPreview(&root->transform(), *view);

    zel::Canvas* canvas = content::make_canvas(names::kCanvas, 0, &root->transform());
    zel::Transform* ct = &canvas->transform();
    // Every button of the menu and its pages clicks when pressed.
    canvas->game_object()->add_component<AddBtnPressComponent>();
    buildFront(ct, *view);
    const BarLabels labels = buildBars(ct, *view);
    view->m_missonView.reset(content::BuildLevelsPage(*canvas->game_object()));
    view->m_shopView.reset(content::BuildShopPage(*canvas->game_object(), *view));
    view->m_sysSetView.reset(content::BuildSettingsPage(*canvas->game_object()));
    view->m_recordsView.reset(content::BuildRecordsPage(*canvas->game_object()));
    BuildDialogLayers(ct, &root->transform());
    view->m_secPage.reset(ct->find(names::kSecPage)->game_object());
    root->set_active(true);
    const UserInfo& user = GameManager::Instance().user();
    labels.best->set_text(std::to_string(user.BestScore));
}

}  // namespace

void RegisterMenuScene() {
    panel_art::Register();
    menu_art::Register();
    RegisterHelpPage();
    RegisterDialogTemplates();
    zel::SceneRegistry::add(names::kScene, [](zel::World&) { buildMenuScene(); });
}
