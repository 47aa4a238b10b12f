// The shop and level-select pages of the main menu. Each is a dark mask
// over the menu holding a card: the tabs along its top, the count and its
// bar, the scrolling grid of items, the back button at its foot. The card
// fits the window, wide in a landscape one and tall in a portrait one; the
// grid fills it with as many columns as it holds. The shop's two panels,
// the condition of a locked ball and the purchase of a tube, open over it.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "content/menu/MenuKit.h"
#include "content/menu/MenuPages.h"
#include "content/menu/ShopArt.h"
#include "content/menu/ShopKit.h"
#include "content/menu/ShopNames.h"
#include "content/procedural/Icons.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/segments/Geometry.h"
#include "platform/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "screens/MainMenuView.h"
#include "screens/levels/MissonView.h"
#include "screens/shop/BallInfoView.h"
#include "screens/shop/ShopView.h"
#include "screens/shop/SkinInfoView.h"
#include "screens/widgets/PageHide.h"
#include "screens/widgets/AddBtnPressComponent.h"
#include "screens/widgets/CoinView.h"
#include "screens/widgets/OnButtonPressed.h"
#include "engine/text/LocalizedText.h"

namespace {

using namespace panel_kit;
using namespace shop_kit;
namespace names = shop_names;
using zel::Color;
using zel::Vec2;

constexpr Vec2 kMaxCard{1100, 1180};
constexpr Vec2 kMinCard{600, 560};
// The card keeps this far from the window's edges.
constexpr Vec2 kCardMargin{30, 36};
constexpr float kTopRow = -62;     // the tabs' middle, from the card's top
constexpr float kCountRow = -136;  // the count and its bar
constexpr float kGridTop = 172, kGridBottom = 118, kGridSide = 20;
constexpr float kBackRow = 62;  // the back button's middle, from the card's foot

// Pins the element to a point of its parent given in fractions (0.5, 1 is
// the middle of the top edge), pos counted from there.
template <class T>
T* pinned(T* element, Vec2 anchor, Vec2 pos) {
    zel::RectTransform* rt = zel::ensure_rect_transform(element->game_object());
    rt->set_anchors(anchor, anchor);
    rt->set_anchored_position(pos);
    return element;
}

template <class View>
void bind(zel::Button* button, View* view, void (View::*fn)()) {
    button->on_click.add_listener([view, fn] { (view->*fn)(); }, view);
}

zel::Image* artPicture(const char* name, zel::Transform* parent, Vec2 pos, Vec2 size, const char* sprite) {
    zel::Image* image = Picture(name, parent, pos, size, "");
    image->set_sprite(shop_art::Load(sprite));
    image->raycast_target = false;
    return image;
}

// A button whose picture is its own image; it shrinks while pressed.
zel::Button* artButton(const char* name, zel::Transform* parent, Vec2 pos, Vec2 size, const char* sprite) {
    zel::Button* button = ImageButton(name, parent, pos, size, "");
    button->game_object()->get_component<zel::Image>()->set_sprite(shop_art::Load(sprite));
    button->game_object()->add_component<OnButtonPressed>();
    return button;
}

// A page's root: the mask over the menu, which also keeps taps from the
// menu behind, and the card on it that pops in each time the page shows.
struct Page {
    zel::GameObject* root;
    zel::Image* card;
};

Page page(const char* name, zel::Transform* parent, Vec2 cardSize, bool fitToWindow) {
    zel::GameObject* root = zel::GameObject::create(name, parent);
    root->set_active(false);
    zel::ensure_rect_transform(root)->stretch_to_parent();
    AddImage(root, panel_art::kMask, kMaskColor);  // the mask the pop-in darkens
    zel::Image* card = Picture(names::kCard, &root->transform(), {0, 0}, cardSize, "", kCardColor);
    card->set_sprite(panel_art::Card(static_cast<int>(cardSize.x), static_cast<int>(cardSize.y)));
    if (fitToWindow) {
        auto* fit = root->add_component<menu_kit::WindowCard>();
        fit->card = card;
        fit->minSize = kMinCard;
        fit->maxSize = kMaxCard;
        fit->margin = kCardMargin;
    }
    // Every control of the page clicks when pressed.
    root->add_component<AddBtnPressComponent>();
    // The pop-in every page of the menu has: the card grows to 1.1 and
    // settles while the mask darkens, each time the page shows.
    root->add_component<menu_kit::PopOnEachShow>()->panel.reset(card->game_object());
    // And the close of every page: it shrinks away before it is hidden.
    root->add_component<PageHide>()->panel.reset(card->game_object());
    // After the window fit, so a card held at its least size still fits.
    FitCard(root, card->game_object());
    return {root, card};
}

struct Tab {
    zel::Image* button;
    zel::Image* label;
};

// A tab's word, lit while the view shows its plate as the chosen one.
class TabWord : public zel::Component {
public:
    zel::Ref<zel::Image> plate;
    zel::Ref<zel::Text> word;

    void late_update() override {
        zel::Image* p = plate.get();
        zel::Text* w = word.get();
        if (!p || !w) return;
        const bool on = p->sprite() && IsOnPlate(p->sprite()->name);
        const Color c = on ? Color::white() : Color::rgb255(168, 180, 216);
        if (w->get_color() != c) w->set_color(c);
    }

    static bool IsOnPlate(const std::string& sprite) {
        for (const char* on : {shop_art::kBallsLabelOn, shop_art::kTubesLabelOn, shop_art::kLevelsLabelOn,
                               shop_art::kTrialsLabelOn})
            if (sprite == on) return true;
        return false;
    }
};

// A tab button with its word on a plate (both swapped by the view) and,
// when given, a small picture of what it holds at its left.
Tab tab(const char* name, zel::Transform* card, float x, const char* offSprite, const char* labelSprite,
        const std::string& icon, text::T word) {
    zel::Button* button = artButton(name, card, {0, 0}, {196, 78}, offSprite);
    pinned(button, {0.5f, 1}, {x, kTopRow});
    const float labelX = icon.empty() ? 0 : 16;
    zel::Image* label = artPicture(names::kTabLabel, &button->transform(), {labelX, 2}, {156, 39}, labelSprite);
    zel::Text* words = text::Localize(
        // Beside the picture, never under it, however large the text size makes the word.
        Label(names::kTabWord, &label->transform(), {icon.empty() ? 0.0f : 7.0f, 0}, {icon.empty() ? 176.0f : 122.0f, 39},
              "", {.size = 24, .color = Color::rgb255(168, 180, 216), .bold = true, .rim = 2}),
        word);
    auto* tint = label->game_object()->add_component<TabWord>();
    tint->plate.reset(label);
    tint->word.reset(words);
    if (!icon.empty()) {
        zel::Image* picture = Picture("Icon", &button->transform(), {-60, 3}, {38, 38}, icon);
        picture->raycast_target = false;
    }
    return {button->game_object()->get_component<zel::Image>(), label};
}

// The count of a tab and its bar, side by side under the tabs.
void countRow(zel::Transform* card, zel::Text*& count, zel::Slider*& bar) {
    count = Label(names::kCount, card, {0, 0}, {170, 44}, "0 / 0",
                  {.size = 32, .color = kGold, .bold = true, .alignment = zel::TextAnchor::MiddleRight});
    pinned(count, {0.5f, 1}, {-200, kCountRow});
    bar = ProgressBar(names::kProgress, card, {0, 0}, {250, 24}, Color::rgb255(20, 24, 40),
                      Color::rgb255(96, 220, 120));
    pinned(bar, {0.5f, 1}, {25, kCountRow});
}

// The scrolling grid between the count and the back button; returns the
// grid container, which the view fills.
zel::GameObject* grid(zel::Transform* card, float cell) {
    zel::ScrollGridDef def;
    def.cell_size = {cell, cell};
    def.spacing = {kCellSpacing, kCellSpacing};
    def.padding = {8, 8, 10, 10};
    zel::ScrollGrid scroll = zel::make_scroll_grid(names::kScroll, card, def);
    zel::RectTransform* view = scroll.scroll->game_object()->get_component<zel::RectTransform>();
    view->stretch_to_parent();
    view->size_delta = {-2 * kGridSide, -(kGridTop + kGridBottom)};
    view->set_anchored_position({0, (kGridBottom - kGridTop) / 2});
    // The rows sit in the middle of the card, whatever it holds.
    scroll.grid->child_alignment = zel::TextAnchor::UpperCenter;
    zel::GameObject* items = scroll.grid->game_object();
    items->set_name(names::kGrid);
    return items;
}

// The gem balance at the end of the count row: tubes are bought with it.
void gemBalance(zel::Transform* card) {
    zel::GameObject* row = Element(names::kGems, card, {0, 0}, {180, 50});
    zel::RectTransform* rt = zel::ensure_rect_transform(row);
    rt->set_anchors({0.5f, 1}, {0.5f, 1});
    rt->set_anchored_position({230, kCountRow});
    Picture("Gem", &row->transform(), {-66, 0}, {42, 42}, panel_art::kGem)->raycast_target = false;
    zel::Text* label = Label("Text", &row->transform(), {20, 0}, {130, 46}, "0",
                             {.size = 32, .bold = true, .alignment = zel::TextAnchor::MiddleLeft});
    row->add_component<CoinView>()->m_Txt = label;
}

// A word on a painted button face, drawn with the font so it translates.
void buttonWord(zel::Button* button, Vec2 at, Vec2 size, text::T word) {
    text::Localize(Label(names::kButtonWord, &button->transform(), at, size, "", {.size = 30, .bold = true, .rim = 2}),
                   word);
}

zel::Button* backButton(zel::Transform* card) {
    zel::Button* back = artButton(names::kBack, card, {0, 0}, {224, 84}, shop_art::kBackButton);
    // Right of the painted arrow.
    buttonWord(back, {32, 3}, {150, 60}, text::T::ShopBack);
    return pinned(back, {0.5f, 0}, {0, kBackRow});
}

// What both grid pages hold under their tabs, wired to their view: tab n
// shows page n of the grid, then the count row, the grid, the back button.
template <class View>
void gridBody(View* view, zel::Transform* card, std::initializer_list<Tab> tabs, float cell) {
    int n = 0;
    for (const Tab& t : tabs) {
        const int page = ++n;
        t.button->game_object()->get_component<zel::Button>()->on_click.add_listener(
            [view, page] { view->loadGride(page); }, view);
    }
    zel::Text* count = nullptr;
    zel::Slider* bar = nullptr;
    countRow(card, count, bar);
    view->m_jinduTxt = count;
    view->m_jindu = bar;
    view->m_shopItemBg = grid(card, cell);
    bind(backButton(card), view, &View::clickBack);
}

// The condition of a locked ball, with the ball's model turning on a lit disc.
zel::GameObject* ballInfoPanel(zel::Transform* parent, zel::Canvas* canvas, ShopView* shop) {
    Page p = page(names::kBallInfo, parent, {560, 620}, false);
    zel::Transform* card = &p.card->transform();
    auto* view = p.root->add_component<BallInfoView>();
    view->m_Canvas = canvas;
    text::Localize(Label("Title", card, {0, 250}, {500, 50}, "", {.size = 34, .color = kGold, .bold = true}),
                   text::T::UnlockTitle);
    zel::Image* stage = artPicture(names::kStage, card, {0, 66}, {280, 280}, shop_art::kModelStage);
    // Ball models are a world unit across; the holder makes one fill the
    // disc, and stands back from it by as much as the view sets the model
    // forward, so the model turns right on the disc.
    zel::GameObject* holder = Element(names::kModelHolder, &stage->transform(), {0, 0}, {0, 0});
    const float scale = 190.0f / (2 * segment_geometry::kBallRadius);
    holder->transform().set_local_scale({scale, scale, scale});
    holder->transform().set_local_position(
        -scale * zel::Vec3(BallInfoView::kModelX, BallInfoView::kModelY, BallInfoView::kModelZ));
    view->m_kuang = holder;
    view->m_tiaojianTxt = Label(names::kCondition, card, {0, -122}, {520, 50}, "", {.size = 34, .bold = true});
    view->m_jinduTxt = Label(names::kConditionProgress, card, {0, -172}, {520, 44}, "", {.size = 30, .color = kGold});
    zel::Button* sure = artButton(names::kSure, card, {0, -246}, {224, 84}, shop_art::kOkButton);
    buttonWord(sure, {0, 3}, {200, 60}, text::T::ShopOk);
    bind(sure, shop, &ShopView::clickSure);
    return p.root;
}

// The purchase of a tube: its picture, the balance against the price, buy and close.
zel::GameObject* skinInfoPanel(zel::Transform* parent, ShopView* shop) {
    Page p = page(names::kSkinInfo, parent, {560, 600}, false);
    zel::Transform* card = &p.card->transform();
    auto* view = p.root->add_component<SkinInfoView>();
    view->m_shopView = shop;
    artPicture("Frame", card, {0, 112}, {252, 252}, shop_art::kItemFrame);
    view->m_skinView = Picture(names::kTube, card, {0, 116}, {204, 204}, "");
    view->m_skinView->raycast_target = false;
    Picture("Gem", card, {-104, -62}, {52, 52}, panel_art::kGem)->raycast_target = false;
    view->m_jinduTxt = Label(names::kBalance, card, {36, -62}, {220, 56}, "0 / 500",
                             {.size = 40, .bold = true, .alignment = zel::TextAnchor::MiddleLeft});
    zel::Button* buy = artButton(names::kBuy, card, {0, -186}, {272, 102}, shop_art::kBuyButton);
    view->m_buyImage = buy->game_object()->get_component<zel::Image>();
    bind(buy, view, &SkinInfoView::clickBuy);
    zel::Button* close = artButton(names::kClose, card, {236, 256}, {84, 84}, shop_art::kCloseButton);
    bind(close, shop, &ShopView::clickBuy);
    return p.root;
}

}  // namespace

namespace content {

zel::GameObject* BuildShopPage(zel::GameObject& canvas, MainMenuView& menu) {
    RegisterShopContent();
    Page p = page(names::kShop, &canvas.transform(), kMaxCard, true);
    zel::Transform* card = &p.card->transform();
    auto* view = p.root->add_component<ShopView>();
    view->m_MainMenuView = &menu;

    const std::string ball = icons::kShopBallPrefix + "1";
    const std::string goldBall = icons::kShopBallPrefix + std::to_string(icons::kGroupBOffset + 1);
    const std::string tube = icons::kShopTubePrefix + "1";
    Tab a = tab(names::kTabA, card, -210, shop_art::kShopTabOff, shop_art::kBallsLabelOff, ball, text::T::ShopTabBalls);
    Tab b = tab(names::kTabB, card, 0, shop_art::kShopTabOff, shop_art::kBallsLabelOff, goldBall, text::T::ShopTabBalls);
    Tab c = tab(names::kTabC, card, 210, shop_art::kShopTabOff, shop_art::kTubesLabelOff, tube, text::T::ShopTabTubes);
    view->m_topBtnA = a.button;
    view->m_topBtnB = b.button;
    view->m_topBtnC = c.button;
    view->m_topBtnTxtA = a.label;
    view->m_topBtnTxtB = b.label;
    view->m_topBtnTxtC = c.label;
    gridBody(view, card, {a, b, c}, kShopCell);
    gemBalance(card);

    view->m_ballInfoView = ballInfoPanel(&p.root->transform(), canvas.get_component<zel::Canvas>(), view);
    view->m_skinInfoView = skinInfoPanel(&p.root->transform(), view);
    SetUiLayer(p.root);
    return p.root;
}

zel::GameObject* BuildLevelsPage(zel::GameObject& canvas) {
    RegisterShopContent();
    Page p = page(names::kLevels, &canvas.transform(), kMaxCard, true);
    zel::Transform* card = &p.card->transform();
    auto* view = p.root->add_component<MissonView>();
    Tab one = tab(names::kTab1, card, -112, shop_art::kLevelTabOff, shop_art::kLevelsLabelOff, "", text::T::ShopTabLevels);
    Tab two = tab(names::kTab2, card, 112, shop_art::kLevelTabOff, shop_art::kTrialsLabelOff, "", text::T::ShopTabTrials);
    view->m_topBtnA = one.button;
    view->m_topBtnB = two.button;
    view->m_topBtnTxtA = one.label;
    view->m_topBtnTxtB = two.label;
    gridBody(view, card, {one, two}, kLevelCell);
    SetUiLayer(p.root);
    return p.root;
}

}  // namespace content
