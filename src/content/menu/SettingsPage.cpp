// The settings page (the two switches, the options, the way to the help, in
// a list that scrolls inside a card fitted to the window) and the paged help
// that opens over it.
#include <functional>
#include <string>

#include "content/UiBuild.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuKit.h"
#include "content/menu/MenuNames.h"
#include "content/menu/MenuPages.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "platform/resources.h"
#include "run/GhostBall.h"
#include "screens/PauseView.h"
#include "screens/settings/HelpPager.h"
#include "screens/settings/HelpView.h"
#include "screens/settings/KeysView.h"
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

// The size before the first fit only; WindowCard takes over with the limits set in
// BuildSettingsPage.
constexpr Vec2 kSettingsCard{640, 640};
// The help has no WindowCard, so this size is fixed, and its controls are placed by plain offsets
// from the card's middle.
constexpr Vec2 kHelpCard{640, 600};

struct HelpPageText {
    const char* picture;
    text::T title;
    text::T body;
};

// The order is the order of the pages: entry i fills "Page" i and belongs to "Dot" i. The count
// comes from menu_names. Raising it without adding an entry here would leave a null picture at the
// end, which buildHelpPage hands on to Picture.
constexpr HelpPageText kHelpPages[names::kHelpPages] = {
    {menu_art::kHelpSteer, text::T::HelpSteerTitle, text::T::HelpSteerBody},
    {menu_art::kHelpTraps, text::T::HelpTrapsTitle, text::T::HelpTrapsBody},
    {menu_art::kHelpPickups, text::T::HelpPickupsTitle, text::T::HelpPickupsBody},
    {menu_art::kHelpRevive, text::T::HelpRevivesTitle, text::T::HelpRevivesBody},
    {menu_art::kHelpWheel, text::T::HelpWheelTitle, text::T::HelpWheelBody},
};

// Leaves 6 above and below the tallest control, the switches' 112.
constexpr float kRowHeight = 124;
// A switch ends at 20 + 112 = 132 and a toggle's box at 42 + 64 = 106, so the words of both kinds
// of row line up clear of either.
constexpr float kLabelLeft = 150;  // where a row's word starts, right of its control

// Wrapping lets a long translation go onto a second line within the height. The default width ends
// at 150 + 330 = 480, inside the 520 a row has on the narrowest settings card.
zel::Text* rowLabel(const std::string& name, zel::GameObject* row, text::T words, zel::Vec2 size = {330, 84}) {
    zel::Text* label = text::Localize(
        Label(name, &row->transform(), {0, 0}, size, "", {.size = 32, .bold = true, .alignment = zel::TextAnchor::MiddleLeft}),
        words);
    label->wrap = true;
    PinTo(label->game_object(), {0, 0.5f}, {kLabelLeft, 0});
    return label;
}

// The sprite is only the picture the switch is built with. Its image goes into icon, a field of
// the view passed by reference, through which the view can change the picture later; fn runs on
// each click.
void switchRow(zel::GameObject* list, const char* name, const char* sprite, text::T label, SysSetView* view,
               void (SysSetView::*fn)(), zel::Ref<zel::Image>& icon) {
    zel::GameObject* row = ListRow(std::string(name) + "Row", list);
    zel::Button* b = panel_kit::ImageButton(name, &row->transform(), {0, 0}, {112, 112}, sprite);
    PinTo(b->game_object(), {0, 0.5f}, {20, 0});
    Pressable(b);
    Bind(b, view, fn);
    icon.reset(b->game_object()->get_component<zel::Image>());
    rowLabel(std::string(name) + "Label", row, label);
}

// A box with a check, its state read when the row is built and written at
// each flip by set.
zel::Toggle* toggleRow(zel::GameObject* list, const char* name, text::T label, bool on,
                       std::function<void(bool)> set, zel::Component* owner) {
    constexpr float kBox = 64;
    zel::GameObject* row = ListRow(std::string(name) + "Row", list);
    zel::Image* box = Picture(name, &row->transform(), {0, 0}, {kBox, kBox}, "", Color::rgb255(78, 92, 136));
    PinTo(box->game_object(), {0, 0.5f}, {42, 0});
    // The check is 40 wide in a box of 64, so 12 of the box shows on each side.
    zel::Image* check = Picture("Check", &box->transform(), {0, 0}, {kBox - 24, kBox - 24}, "", kGold);
    // The check lets taps through to the box under it, which is the object that carries the
    // toggle.
    check->raycast_target = false;
    auto* toggle = box->game_object()->add_component<zel::Toggle>();
    toggle->target_graphic.reset(box);
    toggle->set_graphic(check);
    // Set quietly, and before the listener is added: building a row must not run set, which would
    // write the setting back and, for some rows, play the tap sound.
    toggle->set_is_on_without_notify(on);
    toggle->on_value_changed.add_listener(std::move(set), owner);
    rowLabel(std::string(name) + "Label", row, label);
    return toggle;
}

// A word over a slider from 0 to 1 that takes presses and drags; set hears
// each value it moves to.
zel::Slider* sliderRow(zel::GameObject* list, const char* name, text::T label, std::function<void(float)> set,
                       zel::Component* owner) {
    // The word is pinned to the row's left edge and the slider to its right, so a wider card puts
    // more room between them and the slider keeps its length.
    zel::GameObject* row = ListRow(std::string(name) + "Row", list);
    zel::Text* word = text::Localize(Label(std::string(name) + "Label", &row->transform(), {0, 0}, {240, 84}, "",
                                           {.size = 32, .bold = true, .alignment = zel::TextAnchor::MiddleLeft}),
                                     label);
    word->wrap = true;
    PinTo(word->game_object(), {0, 0.5f}, {30, 0});
    zel::Slider* slider = panel_kit::ProgressBar(name, &row->transform(), {0, 0}, {260, 30}, Color::rgb255(20, 24, 40),
                                                 Color::rgb255(96, 220, 120));
    PinTo(slider->game_object(), {1, 0.5f}, {-40, 0});
    // The whole band round the bar takes the finger, not only its thin line.
    zel::Image* hit = panel_kit::AddImage(slider->game_object(), "", Color::clear());
    hit->raycast_target = true;
    zel::Image* knob = Picture("Handle", &slider->transform(), {0, 0}, {44, 44}, panel_art::kRoundButton, kGold);
    // The knob takes no presses itself; they go to the clear band on the slider's own object.
    knob->raycast_target = false;
    zel::RectTransform* handle = zel::ensure_rect_transform(knob->game_object());
    // This has to come before the size below. From here on the handle's height counts on top of
    // the bar's 30, so 14 makes 30 + 14 = 44, as tall as the knob is wide.
    slider->set_handle_rect(handle);
    // The slider stretches its handle over the bar's height; the knob stands out of it.
    handle->size_delta = {44, 14};
    slider->set_interactable(true);
    // No value is set here, so set hears nothing while the row is built. The caller keeps the
    // returned slider in the view, which can give it the stored value.
    slider->on_value_changed.add_listener(std::move(set), owner);
    return slider;
}

// The keys page, hidden, under the settings page's root.
void buildKeysPage(zel::Transform* settings) {
    // Placed under the settings page's root and not on its card, so its mask covers the settings
    // card as well, and it disappears when the settings page is hidden.
    Page page = MakePage(names::kKeysPage, settings, {620, 660}, PopIn::EachShow);
    // Hidden before KeysView is added, so the view is first enabled when the page is opened, with
    // its texts already in place.
    page.root->set_active(false);
    auto* fit = page.root->add_component<WindowCard>();
    fit->card.reset(page.card);
    fit->minSize = {560, 520};
    fit->maxSize = {700, 700};
    zel::Transform* card = &page.panel->transform();
    auto* view = page.root->add_component<KeysView>();
    zel::Text* title = text::Localize(Label("Title", card, {0, 0}, {400, 64}, "", {.size = 46, .color = kGold, .bold = true}),
                                      text::T::SettingsKeys);
    title->rect_transform()->set_anchors({0.5f, 1}, {0.5f, 1});
    title->rect_transform()->set_anchored_position({0, -50});
    // The 170 at the foot is kept for the message and the reset button, which are anchored to the
    // bottom edge and do not scroll.
    zel::GameObject* list = MakeList("List", card, 92, {.left = 20, .right = 20, .top = 96, .bottom = 170});
    // The index runs over KeyBindings::kActions and is also the slot in m_keys and the argument of
    // clickAction, so all three follow that one order. The object names come from the store name
    // and not from the translated words, so they are the same in every language.
    for (size_t i = 0; i < KeysView::kActionCount; ++i) {
        const std::string name = std::string("Key") + KeyBindings::StoreName(KeyBindings::kActions[i]);
        zel::GameObject* row = ListRow(name + "Row", list);
        zel::Text* word = text::Localize(Label("Label", &row->transform(), {0, 0}, {220, 80}, "",
                                               {.size = 30, .bold = true, .alignment = zel::TextAnchor::MiddleLeft}),
                                         KeysView::ActionWords(KeyBindings::kActions[i]));
        word->wrap = true;
        PinTo(word->game_object(), {0, 0.5f}, {24, 0});
        // Built without a label; its text is handed to the view in m_keys, which writes the keys
        // there.
        zel::Button* keys = PillButton(name, &row->transform(), {0, 0}, {280, 74}, kPurple, "");
        PinTo(keys->game_object(), {1, 0.5f}, {-24, 0});
        if (zel::Transform* t = keys->transform().find("Text"))
            view->m_keys[i].reset(t->game_object()->get_component<zel::Text>());
        keys->on_click.add_listener([view, i] { view->clickAction(i); }, view);
    }
    zel::Text* message = Label("Message", card, {0, 0}, {560, 70}, "", {.size = 26, .color = kGold});
    message->wrap = true;
    // Counted from the card's bottom edge: the reset button, 80 tall around 56, reaches from 16 to
    // 96, and the message, 70 tall around 136, starts at 101.
    message->rect_transform()->set_anchors({0.5f, 0}, {0.5f, 0});
    message->rect_transform()->set_anchored_position({0, 136});
    view->m_message.reset(message);
    zel::Button* reset = PillButton("Reset", card, {0, 0}, {280, 80}, kBlue, text::T::KeysReset);
    zel::RectTransform* rrt = zel::ensure_rect_transform(reset->game_object());
    rrt->set_anchors({0.5f, 0}, {0.5f, 0});
    rrt->set_anchored_position({0, 56});
    Bind(reset, view, &KeysView::clickReset);
    Bind(CornerClose(names::kHelpClose, card), view, &KeysView::clickClose);
}

// Runs anew each time the help is opened, so it pops in once, when made. HelpPager, on the page's
// root, holds the pages and the two arrow buttons; HelpView, on the card, holds the dots and does
// the closing. The pager also gets the view.
zel::GameObject* buildHelpPage(zel::Transform* parent) {
    Page page = MakePage(names::kHelp, parent, kHelpCard, PopIn::Once);
    // Despite its name, root is the card's panel and not the page's root, so that the controls are
    // reached as "Help/Close" and the like.
    zel::Transform* root = &page.panel->transform();
    auto* help = page.card->game_object()->add_component<HelpView>();
    // How the help closes (its close button and the back key, through the
    // view): the page close of every page made from a template.
    page.root->add_component<SecPageClose>()->SecPage.reset(page.card);
    auto* pager = page.root->add_component<HelpPager>();
    pager->m_help.reset(help);

    for (int i = 0; i < names::kHelpPages; ++i) {
        const HelpPageText& words = kHelpPages[i];
        // Each page is as large as the card and lies in the same place as the others, so only one
        // of them may be active at a time.
        zel::GameObject* p = panel_kit::Element("Page" + std::to_string(i), root, {0, 0}, kHelpCard);
        Picture("Picture", &p->transform(), {0, 110}, {360, 240}, words.picture)->raycast_target = false;
        text::Localize(Label("Title", &p->transform(), {0, -50}, {560, 56}, "", {.size = 40, .color = kGold, .bold = true}),
                       words.title);
        zel::Text* body = text::Localize(Label("Body", &p->transform(), {0, -140}, {540, 110}, "", {.size = 28}), words.body);
        body->wrap = true;
        pager->m_pages.emplace_back(p);
    }

    zel::GameObject* dots = panel_kit::Element(names::kHelpDots, root, {0, -250}, {400, 40});
    // Centres the row of dots for any number of pages, at 40 from middle to middle: with five,
    // first is -80 and the dots stand at -80, -40, 0, 40 and 80.
    const float first = -20.0f * (names::kHelpPages - 1);
    for (int i = 0; i < names::kHelpPages; ++i) {
        // All dots start with the picture of a page that is not the current one; marking the
        // current one is left to the view.
        zel::Image* dot = Picture("Dot" + std::to_string(i), &dots->transform(), {first + 40.0f * i, 0}, {28, 28},
                                  HelpView::kDotOther);
        dot->raycast_target = false;
        help->m_Point.emplace_back(dot);
    }

    // The arrows stand beside the picture, at its height of 110. The middle is at -320 + 52 =
    // -268, so the button reaches from -310 to -226, clear of the picture's edge at -180.
    zel::Button* prev = RoundButton(names::kHelpPrev, root, {-kHelpCard.x / 2 + 52, 110}, 84, kBlue, menu_art::kArrowIcon);
    // Only the icon is mirrored, to turn the same arrow the other way; the button's own scale
    // stays as it is. This relies on RoundButton naming that child "Icon", as the result of find
    // is used unchecked.
    prev->transform().find("Icon")->set_local_scale({-1, 1, 1});
    Bind(prev, pager, &HelpPager::Prev);
    zel::Button* next = RoundButton(names::kHelpNext, root, {kHelpCard.x / 2 - 52, 110}, 84, kBlue, menu_art::kArrowIcon);
    Bind(next, pager, &HelpPager::Next);
    pager->m_prev.reset(prev);
    pager->m_next.reset(next);

    // The middle is at {296, 276}, 24 in from the corner. With a radius of 42 the button stands
    // out 18 over the card's top and right edges.
    zel::Button* close = RoundButton(names::kHelpClose, root, {kHelpCard.x / 2 - 24, kHelpCard.y / 2 - 24}, 84,
                                     Color::rgb255(236, 72, 84), menu_art::kCloseIcon);
    Bind(close, help, &HelpView::ClickBack);
    // Owned by the button and not by the view, as it captures nothing; the closing itself is the
    // listener bound before it.
    close->on_click.add_listener([] { AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false); }, close);
    return page.root;
}

}  // namespace

void RegisterHelpPage() {
    // Makes repeated calls harmless: the name is registered once, though BuildSettingsPage calls
    // this every time it runs.
    if (zel::Resources::has(names::kHelpPage)) return;
    zel::Resources::add_prefab(names::kHelpPage, [](zel::Transform* parent) { return buildHelpPage(parent); });
}

namespace content {

zel::GameObject* BuildSettingsPage(zel::GameObject& canvas) {
    // The help button below creates the page by name, so the name has to be registered before the
    // first click.
    RegisterHelpPage();
    Page page = MakePage(names::kSettings, &canvas.transform(), kSettingsCard, PopIn::EachShow);
    auto* fit = page.root->add_component<WindowCard>();
    fit->card.reset(page.card);
    fit->minSize = {560, 520};
    fit->maxSize = {760, 1100};
    // Hidden before the view is added, so the view is first enabled when the
    // menu shows the page.
    page.root->set_active(false);
    zel::Transform* root = &page.panel->transform();
    auto* view = page.root->add_component<SysSetView>();

    zel::Text* title = text::Localize(Label("Title", root, {0, 0}, {400, 64}, "", {.size = 48, .color = kGold, .bold = true}),
                                      text::T::SettingsTitle);
    title->rect_transform()->set_anchors({0.5f, 1}, {0.5f, 1});
    title->rect_transform()->set_anchored_position({0, -54});

    // The options outgrow any card: they scroll between the title and the
    // way to the help, which stays at the card's foot.
    zel::GameObject* list = MakeList(names::kSettingsList, root, kRowHeight,
                                     {.left = 20, .right = 20, .top = 110, .bottom = 120});
    // The calls from here on set the order of the rows: each one adds its row at the end of the
    // list.
    switchRow(list, names::kSound, SysSetView::kSoundOn, text::T::SettingsSound, view, &SysSetView::clickSound,
              view->m_soundSp);
    switchRow(list, names::kVibration, SysSetView::kShockOn, text::T::SettingsVibration, view, &SysSetView::clickYao,
              view->m_yaoSp);
    // The sliders are kept in the view because they are built without a value; from then on each
    // move calls the view's setter.
    view->m_music.reset(sliderRow(list, names::kMusic, text::T::SettingsMusic,
                                  [view](float v) { view->setMusic(v); }, view));
    view->m_effects.reset(sliderRow(list, names::kEffects, text::T::SettingsEffects,
                                    [view](float v) { view->setEffects(v); }, view));
    view->m_sensitivity.reset(sliderRow(list, names::kSensitivity, text::T::SettingsSteering,
                                        [view](float v) { view->setSensitivity(v); }, view));

    zel::GameObject* sizeRow = ListRow(std::string(names::kTextSize) + "Row", list);
    // The 100 is a fixed text and not read from the settings. The button's text goes into
    // m_textSize, so the view can write the size in force.
    zel::Button* size = PillButton(names::kTextSize, &sizeRow->transform(), {0, 0}, {170, 76}, kBlue,
                                   text::Format(text::T::Percent, {"100"}));
    PinTo(size->game_object(), {1, 0.5f}, {-40, 0});
    Bind(size, view, &SysSetView::clickTextSize);
    if (zel::Transform* t = size->transform().find("Text")) view->m_textSize.reset(t->game_object()->get_component<zel::Text>());
    zel::Text* sizeWord = text::Localize(Label(std::string(names::kTextSize) + "Label", &sizeRow->transform(), {0, 0},
                                               {300, 84}, "", {.size = 32, .bold = true, .alignment = zel::TextAnchor::MiddleLeft}),
                                         text::T::SettingsTextSize);
    PinTo(sizeWord->game_object(), {0, 0.5f}, {30, 0});

    // Built as off, whatever the setting is. This toggle and the palette's are kept in the view,
    // which can set their real state; the two toggles after them read theirs here.
    view->m_reducedMotion.reset(toggleRow(list, names::kReducedMotion, text::T::SettingsReducedMotion, false,
                                          [view](bool on) { view->setReducedMotion(on); }, view));
    view->m_palette.reset(toggleRow(list, names::kPalette, text::T::SettingsPalette, false,
                                    [view](bool on) { view->setPalette(on); }, view));
    // The state is read once, as the page is built, and the flip is written straight to GhostBall.
    // The view keeps no reference to this toggle and is passed only as the owner of the listener,
    // so the tap sound has to be played here.
    toggleRow(list, names::kGhost, text::T::SettingsGhost, GhostBall::Enabled(),
              [](bool on) {
                  GhostBall::SetEnabled(on);
                  AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
              },
              view);
    toggleRow(list, names::kPauseOnFocus, text::T::SettingsPauseOnFocus, PauseView::PauseOnFocus(),
              [](bool on) {
                  PauseView::SetPauseOnFocus(on);
                  AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
              },
              view);

    // The language: its word, and a button naming the language spoken in
    // its own words; each press moves to the next one, at once.
    zel::GameObject* languageRow = ListRow(std::string(names::kLanguage) + "Row", list);
    zel::Text* languageWord = text::Localize(Label(std::string(names::kLanguage) + "Label", &languageRow->transform(),
                                                   {0, 0}, {240, 84}, "",
                                                   {.size = 32, .bold = true, .alignment = zel::TextAnchor::MiddleLeft}),
                                             text::T::SettingsLanguage);
    PinTo(languageWord->game_object(), {0, 0.5f}, {30, 0});
    zel::Button* language =
        PillButton(names::kLanguage, &languageRow->transform(), {0, 0}, {250, 76}, kPurple, text::T::LanguageName);
    PinTo(language->game_object(), {1, 0.5f}, {-40, 0});
    Bind(language, view, &SysSetView::clickLanguage);

    zel::GameObject* keysRow = ListRow(std::string(names::kKeys) + "Row", list);
    // Unlike the other rows' controls this button is not pinned to an edge: it stays in the middle
    // of its row and needs no word beside it.
    zel::Button* keys = PillButton(names::kKeys, &keysRow->transform(), {0, 0}, {380, 86}, kPurple, text::T::SettingsKeys);
    buildKeysPage(&page.root->transform());
    // buildKeysPage returns nothing, so the page is looked up by its name among the root's
    // children. The click keeps the plain pointer, which is sound as long as the button and the
    // keys page live under the same root.
    zel::Transform* keysPage = page.root->transform().find(names::kKeysPage);
    keys->on_click.add_listener(
        [keysPage] {
            AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
            // Activating the page also starts its pop-in, since it was built with PopIn::EachShow.
            if (keysPage) keysPage->game_object()->set_active(true);
        },
        keys);

    zel::Button* help = PillButton(names::kHelpButton, root, {0, 0}, {380, 86}, kBlue, text::T::SettingsHowToPlay,
                                   menu_art::kHelpIcon);
    zel::RectTransform* helpRt = zel::ensure_rect_transform(help->game_object());
    helpRt->set_anchors({0.5f, 0}, {0.5f, 0});
    // Counted from the card's bottom edge: 86 tall around 62, the button ends at 105, and the list
    // stops at 120, which leaves 15 between them.
    helpRt->set_anchored_position({0, 62});
    // The help opens on a layer of its own just over the settings page, not
    // inside it: its root is called Help too, and "Settings/Help" must name
    // the button alone.
    auto* layer = content::make_rect(names::kHelpLayer, &canvas.transform(), content::Place::fill());
    // The layer is a sibling of the page, so hiding the returned root does not hide a help page
    // that is open. The click captures a plain pointer to it, so the layer must live at least as
    // long as the button.
    zel::GameObject* helpLayer = layer->game_object();
    help->on_click.add_listener(
        [helpLayer] {
            AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
            if (HelpView::Instance()) return;  // already open
            // Runs buildHelpPage through the registered prefab, with the layer as the parent; the
            // check above keeps a second tap from stacking another help page on the first.
            zel::Resources::instantiate(names::kHelpPage, &helpLayer->transform());
        },
        help);

    Bind(CornerClose(names::kBack, root), view, &SysSetView::clickBack);
    // Returned still hidden; the first time it is activated the view is enabled with all its
    // fields set.
    return page.root;
}

}  // namespace content
