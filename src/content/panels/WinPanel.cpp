/*
 * Builds the hidden prize wheel panel and pairs it with the fail panel that opens it.
 * BuildWinPanel makes the frame, puts a WinView on its root and fills the card, handing the view
 * the objects it works on and routing button presses to its methods. The turning and paying are
 * left to that view; the code here only lays out and connects.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "screens/FailView.h"
#include "screens/WinView.h"
#include "engine/text/LocalizedText.h"

namespace {

using namespace panel_kit;
using namespace panel_names;
using zel::Color;
using zel::Vec2;

const Color kCardColor = Color::rgb255(36, 44, 72);
const Color kMaskColor{0, 0, 0, 0.7f};
// Label radius and pointer position follow from this size, but the buttons and card have fixed
// numbers: the wheel's lower edge is at 50 - 230 = -180, and the buttons begin at -262 + 47 =
// -215.
constexpr float kWheelSize = 460;
const Vec2 kWheelAt{0, 50};

// Fn is a pointer to a WinView method callable without arguments. The listener holds the bare view
// pointer, not a copy of the view.
template <class Fn>
void bind(zel::Button* button, WinView* view, Fn fn) {
    button->on_click.add_listener([view, fn] { (view->*fn)(); }, view);
}

// Sector k sits 45k degrees clockwise from the top (where the pointer is),
// so the turn that adds 45k degrees counter-clockwise stops it there. Each
// label turns with its sector and reads outward.
void addSectorLabels(zel::Transform* wheel) {
    constexpr float kRadius = kWheelSize * 0.34f;
    // The 45 degree step suits eight prizes; a ninth label would land on the first at 360 degrees.
    // For k = 2 the label sits at about (156, 0), turned by -90, so its top faces right, away from
    // the hub.
    for (size_t k = 0; k < WinView::m_coins.size(); ++k) {
        const float deg = 45.0f * static_cast<float>(k);
        const float rad = deg * std::numbers::pi_v<float> / 180;
        zel::Text* label = Label("Prize" + std::to_string(k), wheel, {kRadius * std::sin(rad), kRadius * std::cos(rad)},
                                 {120, 44}, std::to_string(WinView::m_coins[k]), {.size = 34, .bold = true, .rim = 4});
        label->transform().set_local_euler_angles({0, 0, -deg});
    }
}

}  // namespace

zel::GameObject* BuildWinPanel(zel::Transform* canvas) {
    RegisterPanelContent();
    const PanelFrame frame = MakePanelFrame(kWinPanel, canvas, {620, 680}, kCardColor, kMaskColor);
    zel::GameObject* root = frame.root;
    zel::Image* cardImage = frame.card;
    zel::Transform* card = &cardImage->transform();
    FitCard(root, cardImage->game_object());

    auto* view = root->add_component<WinView>();
    zel::Image* wheel = Picture(kZhuanPan, card, kWheelAt, {kWheelSize, kWheelSize}, panel_art::kWheel);
    wheel->raycast_target = false;
    addSectorLabels(&wheel->transform());
    view->m_zhuanpan = wheel->game_object();
    // A child of the card, not of the wheel, so it stays put while the wheel turns. Its centre is
    // at 50 + 230 + 8 = 288 and its lower end at 255, overlapping the wheel's rim at 280.
    Picture(kPointer, card, kWheelAt + Vec2(0, kWheelSize / 2 + 8), {52, 66}, panel_art::kPointer)->raycast_target =
        false;

    // The cap stays on the wheel's middle once the spin button has gone.
    Picture("HubCap", card, kWheelAt, {96, 96}, panel_art::kHub)->raycast_target = false;
    // Added after the cap and wider than it (136 against 96), so it hides the cap while it is
    // shown.
    zel::Button* spin = ImageButton(kZhuanBtn, card, kWheelAt, {136, 136}, panel_art::kHub);
    text::Localize(Label("Label", &spin->transform(), {0, 4}, {120, 60}, "", {.size = 44, .bold = true, .rim = 3}),
                   text::T::WheelGo);
    bind(spin, view, &WinView::clickZhuan);
    view->m_zhuanBtn = spin;

    zel::Image* prize = Picture(kAddBg, card, kWheelAt, {320, 150}, "", Color{0.08f, 0.1f, 0.18f, 0.92f});
    prize->set_sprite(panel_art::Card(320, 150));
    Picture("Gem", &prize->transform(), {-92, 0}, {80, 80}, panel_art::kGem)->raycast_target = false;
    view->m_addVal = Label(kAddVal, &prize->transform(), {36, 0}, {200, 90}, "0",
                           {.size = 64, .color = Color::rgb255(255, 214, 90), .bold = true});
    prize->game_object()->set_active(false);
    view->m_addBg = prize->game_object();

    zel::Button* dbl = ImageButton(kDblBtn, card, {-142, -262}, {250, 94}, panel_art::kDoubleButton);
    text::Localize(Label("Label", &dbl->transform(), {58, 4}, {90, 60}, "", {.size = 36, .bold = true, .rim = 3}),
                   text::T::WheelDouble);
    bind(dbl, view, &WinView::clickDblGet);
    view->m_dblBtn = dbl;
    zel::Button* home = ImageButton(kHomeBtn, card, {142, -262}, {250, 94}, panel_art::kHomeButton);
    bind(home, view, &WinView::clickHome);
    // Rises as the prize is paid, and again for the double.
    GemBalance(&root->transform());
    return root;
}

// The wheel must come first, as the fail panel takes its root. Each view is then looked up on its
// panel's root, so the builders must keep the view component there.
RunPanels BuildRunPanels(zel::Transform* canvas) {
    RunPanels panels;
    panels.win = BuildWinPanel(canvas);
    panels.fail = BuildFailPanel(canvas, panels.win);
    panels.winView = panels.win->get_component<WinView>();
    panels.failView = panels.fail->get_component<FailView>();
    return panels;
}
