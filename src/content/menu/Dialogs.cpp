// The dialog service's templates and layers, in the look of the pages.
#include "content/UiBuild.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuKit.h"
#include "content/menu/MenuNames.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "platform/resources.h"
#include "run/motion/Roata1AnimationZ2.h"
#include "screens/dialogs/PopDialogControl.h"
#include "screens/dialogs/TipsDialogView.h"
#include "screens/dialogs/UiUtil.h"
#include "screens/widgets/SecPageClose.h"
#include "engine/text/LocalizedText.h"

namespace {

using namespace menu_kit;
using panel_kit::Label;
using zel::Color;
using zel::Vec2;
namespace names = menu_names;

// Both dialogs share this card. Their children are placed from its centre, so anything meant to
// stay inside keeps within 310 across and 180 up or down.
constexpr Vec2 kDialogCard{620, 360};

// The box spans y -35 to 135, which keeps it above the answer buttons: a pill at -110 and 88 high
// has its top at -66. Wrapping turns long messages into lines within the 540 width.
zel::Text* message(zel::Transform* root, const std::string& name) {
    zel::Text* t = Label(name, root, {0, 50}, {540, 170}, "", {.size = 40, .bold = true});
    t->wrap = true;
    return t;
}

// The message starts empty, and neither pill gets an action here beyond the press behaviour, so
// whoever creates the dialog supplies the words and the answers, finding the children by the names
// given below.
zel::GameObject* buildDialogueBox(zel::Transform* parent) {
    // PopIn::Once puts a single SecPagePop on the root, without the replay that EachShow pages get
    // each time they are enabled.
    Page page = MakePage(names::kDialogueBox, parent, kDialogCard, PopIn::Once);
    zel::Transform* root = &page.panel->transform();
    message(root, "tip");
    PillButton("button", root, {-140, -110}, {240, 88}, kGreen, text::T::DialogOk);
    PillButton("button1", root, {140, -110}, {240, 88}, kGrey, text::T::DialogCancel);
    // The centre lands at (286, 156). With a radius of 38 the button reaches x 324, so it
    // overhangs the 310 edge of the card by 14.
    zel::Button* close = RoundButton("close", root, {kDialogCard.x / 2 - 24, kDialogCard.y / 2 - 24}, 76,
                                     Color::rgb255(236, 72, 84), menu_art::kCloseIcon);
    close->game_object()->add_component<SecPageClose>()->SecPage.reset(page.card);
    return page.root;
}

zel::GameObject* buildTipsDialog(zel::Transform* parent) {
    Page page = MakePage(names::kTipsDialog, parent, kDialogCard, PopIn::Once);
    zel::Transform* root = &page.panel->transform();
    auto* view = page.root->add_component<TipsDialogView>();
    view->m_Content.reset(message(root, "Content"));
    zel::Button* sure = PillButton("sure", root, {140, -100}, {240, 92}, kGreen, text::T::DialogYes);
    // This is the Image on the button's own object, the face that PillButton tinted green, not a
    // child picture.
    view->m_SureImg.reset(sure->game_object()->get_component<zel::Image>());
    // "close" takes the dialog away as it answers; "sure" is left to its caller.
    zel::Button* close = PillButton("close", root, {-140, -100}, {240, 92}, kGrey, text::T::DialogNo);
    close->game_object()->add_component<SecPageClose>()->SecPage.reset(page.card);
    return page.root;
}

zel::GameObject* buildLoading(zel::Transform* parent) {
    // MakePage does this for the dialogs, but the overlay is built without it, so the art must be
    // registered here before the mask and spinner sprites are used.
    panel_art::Register();
    menu_art::Register();
    zel::GameObject* root = panel_kit::Stretch(names::kLoading, parent);
    // The overlay takes every tap while it is up.
    panel_kit::AddImage(root, panel_art::kMask, Color{0, 0, 0, 0.55f});
    zel::Image* spinner = panel_kit::Picture("Spinner", &root->transform(), {0, 20}, {120, 120}, menu_art::kSpinner);
    // The spinner and the text below stay out of raycasts, which leaves the mask behind them as
    // the one target for taps.
    spinner->raycast_target = false;
    spinner->game_object()->add_component<Roata1AnimationZ2>()->m_duration = 0.9f;
    text::Localize(Label("Text", &root->transform(), {0, -80}, {400, 50}, "", {.size = 32, .bold = true}),
                   text::T::DialogLoading)
        ->raycast_target = false;
    return root;
}

// Has no mask and its text ignores raycasts, so the notice does not block the controls under it.
zel::GameObject* buildShowText(zel::Transform* parent) {
    zel::GameObject* root = panel_kit::Element(names::kShowText, parent, {0, 0}, {480, 80});
    zel::Text* t = Label("Text", &root->transform(), {0, 0}, {480, 80}, "", {.size = 36, .bold = true});
    t->raycast_target = false;
    return root;
}

}  // namespace

void RegisterDialogTemplates() {
    // One path answers for all four templates, so a template added later belongs above the
    // kTipsDialog line or the check stops covering it.
    if (zel::Resources::has(PopDialogControl::kTipsDialog)) return;
    zel::Resources::add_prefab(PopDialogControl::kDialogueBox, buildDialogueBox);
    zel::Resources::add_prefab(PopDialogControl::kLoading, buildLoading);
    zel::Resources::add_prefab(UiUtil::kShowText, buildShowText);
    zel::Resources::add_prefab(PopDialogControl::kTipsDialog, buildTipsDialog);  // last: checked above
}

void BuildDialogLayers(zel::Transform* canvas, zel::Transform* sceneRoot) {
    // Registering here means a scene that builds the layers needs no separate call, and a repeat
    // call returns at once.
    RegisterDialogTemplates();
    content::make_rect(names::kSecPage, canvas, content::Place::fill());
    zel::Canvas* overlay = content::make_canvas(names::kSecPageCanvas, 100, sceneRoot);
    (void)overlay;
}
