// The settings page with its two switches and the way to the help, and the
// paged help that opens over it.
#include <string>

#include "content/UiBuild.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuKit.h"
#include "content/menu/MenuNames.h"
#include "content/menu/MenuPages.h"
#include "content/panels/PanelKit.h"
#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "platform/resources.h"
#include "screens/PauseView.h"
#include "screens/settings/HelpPager.h"
#include "screens/settings/HelpView.h"
#include "screens/settings/SysSetView.h"
#include "engine/text/LocalizedText.h"
#include "screens/widgets/SecPageClose.h"

namespace {

using namespace menu_kit;
using panel_kit::Label;
using panel_kit::Picture;
using zel::Color;
using zel::Vec2;
namespace names = menu_names;

constexpr Vec2 kSettingsCard{600, 580};
constexpr Vec2 kHelpCard{640, 600};

struct HelpPageText {
    const char* picture;
    text::T title;
    text::T body;
};

constexpr HelpPageText kHelpPages[names::kHelpPages] = {
    {menu_art::kHelpSteer, text::T::HelpSteerTitle, text::T::HelpSteerBody},
    {menu_art::kHelpTraps, text::T::HelpTrapsTitle, text::T::HelpTrapsBody},
    {menu_art::kHelpPickups, text::T::HelpPickupsTitle, text::T::HelpPickupsBody},
    {menu_art::kHelpRevive, text::T::HelpRevivesTitle, text::T::HelpRevivesBody},
    {menu_art::kHelpWheel, text::T::HelpWheelTitle, text::T::HelpWheelBody},
};

void switchRow(zel::Transform* card, float y, const char* name, const char* sprite, text::T label,
               SysSetView* view, void (SysSetView::*fn)(), zel::Ref<zel::Image>& icon) {
    zel::Button* b = panel_kit::ImageButton(name, card, {-150, y}, {104, 104}, sprite);
    Pressable(b);
    Bind(b, view, fn);
    icon.reset(b->game_object()->get_component<zel::Image>());
    text::Localize(Label(std::string(name) + "Label", card, {70, y}, {300, 60}, "",
                         {.size = 38, .bold = true, .alignment = zel::TextAnchor::MiddleLeft}),
                   label);
}

// A box with a check: whether the run pauses when the window loses focus.
// Its state is read when the row is built and written at each flip.
void pauseOnFocusRow(zel::Transform* card, float y) {
    constexpr float kBox = 64;
    zel::Image* box = Picture(names::kPauseOnFocus, card, {-150, y}, {kBox, kBox}, "", Color::rgb255(78, 92, 136));
    zel::Image* check = Picture("Check", &box->transform(), {0, 0}, {kBox - 24, kBox - 24}, "", kGold);
    check->raycast_target = false;
    auto* toggle = box->game_object()->add_component<zel::Toggle>();
    toggle->target_graphic.reset(box);
    toggle->set_graphic(check);
    toggle->set_is_on_without_notify(PauseView::PauseOnFocus());
    toggle->on_value_changed.add_listener(
        [](bool on) {
            PauseView::SetPauseOnFocus(on);
            AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
        },
        toggle);
    zel::Text* label = Label(std::string(names::kPauseOnFocus) + "Label", card, {70, y}, {300, 80},
                             "", {.size = 26, .alignment = zel::TextAnchor::MiddleLeft});
    text::Localize(label, text::T::SettingsPauseOnFocus);
    label->wrap = true;
}

// The language picker: its name, and a button showing the language now
// spoken in its own words; each press moves to the next one.
void languageRow(zel::Transform* card, float y, SysSetView* view) {
    text::Localize(Label(std::string(names::kLanguage) + "Label", card, {-120, y}, {260, 60}, "",
                         {.size = 34, .bold = true, .alignment = zel::TextAnchor::MiddleLeft}),
                   text::T::SettingsLanguage);
    zel::Button* pick = PillButton(names::kLanguage, card, {130, y}, {250, 70}, kPurple, text::T::LanguageName);
    Bind(pick, view, &SysSetView::clickLanguage);
}

zel::GameObject* buildHelpPage(zel::Transform* parent) {
    Page page = MakePage(names::kHelp, parent, kHelpCard, PopIn::Once);
    zel::Transform* root = &page.panel->transform();
    auto* help = page.card->game_object()->add_component<HelpView>();
    // How the help closes (its close button and the back key, through the
    // view): the page close of every page made from a template.
    page.root->add_component<SecPageClose>()->SecPage.reset(page.card);
    auto* pager = page.root->add_component<HelpPager>();
    pager->m_help.reset(help);

    for (int i = 0; i < names::kHelpPages; ++i) {
        const HelpPageText& words = kHelpPages[i];
        zel::GameObject* p = panel_kit::Element("Page" + std::to_string(i), root, {0, 0}, kHelpCard);
        Picture("Picture", &p->transform(), {0, 110}, {360, 240}, words.picture)->raycast_target = false;
        text::Localize(Label("Title", &p->transform(), {0, -50}, {560, 56}, "", {.size = 40, .color = kGold, .bold = true}),
                       words.title);
        zel::Text* body = text::Localize(Label("Body", &p->transform(), {0, -140}, {540, 110}, "", {.size = 28}), words.body);
        body->wrap = true;
        pager->m_pages.emplace_back(p);
    }

    zel::GameObject* dots = panel_kit::Element(names::kHelpDots, root, {0, -250}, {400, 40});
    const float first = -20.0f * (names::kHelpPages - 1);
    for (int i = 0; i < names::kHelpPages; ++i) {
        zel::Image* dot = Picture("Dot" + std::to_string(i), &dots->transform(), {first + 40.0f * i, 0}, {28, 28},
                                  HelpView::kDotOther);
        dot->raycast_target = false;
        help->m_Point.emplace_back(dot);
    }

    zel::Button* prev = RoundButton(names::kHelpPrev, root, {-kHelpCard.x / 2 + 52, 110}, 84, kBlue, menu_art::kArrowIcon);
    prev->transform().find("Icon")->set_local_scale({-1, 1, 1});
    Bind(prev, pager, &HelpPager::Prev);
    zel::Button* next = RoundButton(names::kHelpNext, root, {kHelpCard.x / 2 - 52, 110}, 84, kBlue, menu_art::kArrowIcon);
    Bind(next, pager, &HelpPager::Next);
    pager->m_prev.reset(prev);
    pager->m_next.reset(next);

    zel::Button* close = RoundButton(names::kHelpClose, root, {kHelpCard.x / 2 - 24, kHelpCard.y / 2 - 24}, 84,
                                     Color::rgb255(236, 72, 84), menu_art::kCloseIcon);
    Bind(close, help, &HelpView::ClickBack);
    close->on_click.add_listener([] { AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false); }, close);
    return page.root;
}

}  // namespace

void RegisterHelpPage() {
    if (zel::Resources::has(names::kHelpPage)) return;
    zel::Resources::add_prefab(names::kHelpPage, [](zel::Transform* parent) { return buildHelpPage(parent); });
}

namespace content {

zel::GameObject* BuildSettingsPage(zel::GameObject& canvas) {
    RegisterHelpPage();
    Page page = MakePage(names::kSettings, &canvas.transform(), kSettingsCard, PopIn::EachShow);
    // Hidden before the view is added, so the view is first enabled when the
    // menu shows the page.
    page.root->set_active(false);
    zel::Transform* root = &page.panel->transform();
    auto* view = page.root->add_component<SysSetView>();

    text::Localize(Label("Title", root, {0, 226}, {400, 64}, "", {.size = 48, .color = kGold, .bold = true}),
                   text::T::SettingsTitle);
    switchRow(root, 130, names::kSound, SysSetView::kSoundOn, text::T::SettingsSound, view, &SysSetView::clickSound, view->m_soundSp);
    switchRow(root, 20, names::kVibration, SysSetView::kShockOn, text::T::SettingsVibration, view, &SysSetView::clickYao,
              view->m_yaoSp);
    pauseOnFocusRow(root, -76);
    languageRow(root, -152, view);

    zel::Button* help = PillButton(names::kHelpButton, root, {0, -234}, {380, 80}, kBlue, text::T::SettingsHowToPlay,
                                   menu_art::kHelpIcon);
    // The help opens on a layer of its own just over the settings page, not
    // inside it: its root is called Help too, and "Settings/Help" must name
    // the button alone.
    auto* layer = content::make_rect(names::kHelpLayer, &canvas.transform(), content::Place::fill());
    zel::GameObject* helpLayer = layer->game_object();
    help->on_click.add_listener(
        [helpLayer] {
            AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
            if (HelpView::Instance()) return;  // already open
            zel::Resources::instantiate(names::kHelpPage, &helpLayer->transform());
        },
        help);

    zel::Button* back = RoundButton(names::kBack, root, {kSettingsCard.x / 2 - 24, kSettingsCard.y / 2 - 24}, 84,
                                    Color::rgb255(236, 72, 84), menu_art::kCloseIcon);
    Bind(back, view, &SysSetView::clickBack);
    return page.root;
}

}  // namespace content
