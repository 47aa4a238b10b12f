// The pause panel: a dark mask over the stopped run and a small card with
// the word "Paused" and two buttons, Resume and Home.
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "screens/PauseView.h"
#include "engine/text/LocalizedText.h"

namespace {

using namespace panel_kit;
using namespace panel_names;
using zel::Color;

const Color kCardColor = Color::rgb255(36, 44, 72);
const Color kMaskColor{0, 0, 0, 0.6f};
constexpr float kCardWidth = 480, kCardHeight = 400;

zel::Button* WordButton(const char* name, zel::Transform* card, float y, text::T word, Color color) {
    zel::Button* b = ImageButton(name, card, {0, y}, {300, 88}, panel_art::kBar, color);
    text::Localize(Label("Text", &b->transform(), {0, 0}, {300, 88}, "", {.size = 38, .bold = true}), word);
    return b;
}

}  // namespace

zel::GameObject* BuildPausePanel(zel::Transform* canvas, PauseView* view) {
    RegisterPanelContent();
    // The mask catches every press, so the run below gets none while it stands.
    const PanelFrame frame = MakePanelFrame(kPausePanel, canvas, {kCardWidth, kCardHeight}, kCardColor, kMaskColor);
    frame.pop->unscaled = true;
    zel::Transform* card = &frame.card->transform();
    text::Localize(Label(kPauseTitle, card, {0, 120}, {400, 90}, "", {.size = 64, .bold = true}), text::T::PausedTitle);

    zel::Button* resume = WordButton(kResumeBtn, card, -10, text::T::PauseResume, Color::rgb255(34, 120, 60));
    resume->on_click.add_listener([view] { view->clickResume(); }, view);
    zel::Button* home = WordButton(kPauseHomeBtn, card, -120, text::T::PauseHome, Color::rgb255(40, 90, 180));
    home->on_click.add_listener([view] { view->clickHome(); }, view);
    return frame.root;
}
