/*
 * Builds the parts that menu pages and dialogs are made of: the masked page with its card, the
 * buttons, the scrolling lists and the labels. The page and button builders register the art
 * before they name a sprite, so callers need no set-up of their own. Behaviour is attached as
 * components: pop and hide on the page root, press feedback on each button, and a width fitter on
 * each list. The sizing code compares with the last applied size first, so repeated calls do work
 * only after a change.
 */
#include "content/menu/MenuKit.h"

#include "content/UiBuild.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuNames.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "screens/widgets/AddBtnPressComponent.h"
#include "screens/widgets/OnButtonPressed.h"
#include "screens/widgets/PageHide.h"
#include "screens/widgets/SecPagePop.h"
#include "engine/text/LocalizedText.h"

namespace menu_kit {

using zel::Color;
using zel::Vec2;

// The mask is an Image on the root and the card an Image on the panel, so scaling the panel moves
// the card and its children while the mask keeps covering the screen.
Page MakePage(const std::string& name, zel::Transform* parent, Vec2 size, PopIn pop) {
    panel_art::Register();
    menu_art::Register();
    Page page;
    page.root = panel_kit::Stretch(name, parent);
    page.mask = panel_kit::AddImage(page.root, panel_art::kMask, Color{0, 0, 0, 0.7f});
    page.panel = panel_kit::Element(menu_names::kPanel, &page.root->transform(), {0, 0}, size);
    page.card = panel_kit::AddImage(page.panel, "", kCardColor);
    // The card is drawn for this exact size. The casts drop fractions, so whole numbers keep the
    // sprite and the rectangle equal.
    page.card->set_sprite(panel_art::Card(static_cast<int>(size.x), static_cast<int>(size.y)));
    if (pop == PopIn::EachShow) {
        // Both components need the panel reference, as PopOnEachShow::on_enable returns without
        // doing anything while it is empty.
        page.root->add_component<PopOnEachShow>()->panel.reset(page.panel);
        page.root->add_component<PageHide>()->panel.reset(page.panel);
    } else {
        page.root->add_component<SecPagePop>()->SecPage.reset(page.panel);
    }
    panel_kit::FitCard(page.root, page.panel);
    // Every control on the page clicks when pressed, also those shown later.
    page.root->add_component<AddBtnPressComponent>();
    return page;
}

// Replays the pop on every enable by replacing the SecPagePop component. The old one and any
// running tweens go first, because a tween left from the previous show would overwrite the zero
// scale and alpha set here.
void PopOnEachShow::on_enable() {
    zel::GameObject* p = panel.get();
    if (!p) return;
    // Empty on the first show, and afterwards the component added by the previous one.
    if (zel::Component* old = m_pop.get()) zel::destroy(old);
    zel::tweens(world()).kill(p);
    p->transform().set_local_scale(zel::Vec3(0));
    // The mask sits on this same object, as MakePage puts it on the root. It is a tween target of
    // its own, so killing the panel's tweens does not stop its fade.
    if (auto* mask = game_object()->get_component<zel::Image>()) {
        zel::tweens(world()).kill(mask);
        mask->set_color(mask->get_color().with_alpha(0));
    }
    auto* pop = game_object()->add_component<SecPagePop>();
    pop->SecPage.reset(p);
    m_pop.reset(pop);
}

void WindowCard::fit() {
    zel::Image* c = card.get();
    if (!c) return;
    zel::Canvas* canvas = c->rect_transform()->root_canvas();
    // Leaving before size_ is touched lets a later call try again once there is a canvas.
    if (!canvas) return;
    Vec2 size = glm::clamp(canvas->size() - 2.0f * margin, minSize, maxSize);
    // Rounding down to whole steps means a small change of the canvas often gives the same size,
    // and the next line then skips drawing a new card.
    size = glm::floor(size / kStep) * kStep;
    if (size == size_) return;
    size_ = size;
    c->rect_transform()->size_delta = size;
    c->set_sprite(panel_art::Card(static_cast<int>(size.x), static_cast<int>(size.y)));
}

namespace {

// Keeps a one-column list's cells as wide as the list.
class FullWidthRows : public zel::Component {
public:
    zel::Ref<zel::GridLayout> grid;

    // Also when shown, so a list's first frame has its rows at their width.
    void on_enable() override { fit(); }
    void late_update() override { fit(); }

private:
    void fit() {
        zel::GridLayout* g = grid.get();
        if (!g) return;
        // A list 600 wide with padding 4 on each side gives cells of 592.
        const float w = zel::ensure_rect_transform(g->game_object())->size().x - g->padding.left - g->padding.right;
        // This runs every frame, so an unchanged width must stop here or the grid would be rebuilt
        // each time. A width of zero or less, as before layout, is ignored.
        if (w <= 0 || w == g->cell_size.x) return;
        g->cell_size.x = w;
        g->rebuild();
    }
};

}  // namespace

// Returns the object holding the grid, not the scroll view, so the result can go straight to
// ListRow as its parent.
zel::GameObject* MakeList(const std::string& name, zel::Transform* parent, float rowHeight, ListInset inset) {
    zel::ScrollGridDef def;
    // The width of 100 is just a start, as FullWidthRows replaces it with the list's real width.
    def.cell_size = {100, rowHeight};
    def.spacing = {0, 6};
    def.padding = {4, 4, 4, 4};
    def.count = 1;
    zel::ScrollGrid list = zel::make_scroll_grid(name, parent, def);
    zel::RectTransform* view = list.scroll->game_object()->get_component<zel::RectTransform>();
    view->stretch_to_parent();
    // On a stretched rectangle the size is relative to the parent, so insets count as negative.
    // With left 20 and right 40 the width shrinks by 60 and the centre moves by -10, which leaves
    // exactly 20 and 40 free.
    view->size_delta = {-(inset.left + inset.right), -(inset.top + inset.bottom)};
    view->set_anchored_position({(inset.left - inset.right) / 2, (inset.bottom - inset.top) / 2});
    list.scroll->horizontal = false;
    zel::GameObject* rows = list.grid->game_object();
    rows->add_component<FullWidthRows>()->grid.reset(list.grid);
    return rows;
}

// No size is set, because the list's grid gives each row its cell size.
zel::GameObject* ListRow(const std::string& name, zel::GameObject* list) {
    zel::GameObject* row = zel::GameObject::create(name, &list->transform());
    zel::ensure_rect_transform(row);
    return row;
}

// With the pivot equal to the anchor, pos is the gap between matching corners: anchor {1, 1} and
// pos {-24, -24} keep the element's top right corner 24 inside the parent's.
void PinTo(zel::GameObject* element, Vec2 anchor, Vec2 pos) {
    zel::RectTransform* rt = zel::ensure_rect_transform(element);
    rt->set_anchors(anchor, anchor);
    rt->pivot = anchor;
    rt->set_anchored_position(pos);
}

void Pressable(zel::Button* button) { button->game_object()->add_component<OnButtonPressed>(); }

zel::Button* RoundButton(const std::string& name, zel::Transform* parent, Vec2 pos, float size, Color tint,
                         const std::string& icon) {
    panel_art::Register();
    menu_art::Register();
    zel::Button* b = panel_kit::ImageButton(name, parent, pos, {size, size}, panel_art::kRoundButton, tint);
    if (!icon.empty())
        panel_kit::Picture("Icon", &b->transform(), {0, 0}, {size * 0.58f, size * 0.58f}, icon)->raycast_target = false;
    Pressable(b);
    return b;
}

zel::Button* CornerClose(const std::string& name, zel::Transform* card) {
    zel::Button* b = RoundButton(name, card, {0, 0}, 84, Color::rgb255(236, 72, 84), menu_art::kCloseIcon);
    zel::RectTransform* rt = zel::ensure_rect_transform(b->game_object());
    // The position is set after the anchors because it is measured from them. Unlike PinTo, the
    // pivot is left alone.
    rt->set_anchors({1, 1}, {1, 1});
    rt->set_anchored_position({-24, -24});
    return b;
}

zel::Button* PillButton(const std::string& name, zel::Transform* parent, Vec2 pos, Vec2 size, Color tint,
                        text::T label, const std::string& icon) {
    panel_art::Register();
    menu_art::Register();
    zel::Button* b = panel_kit::ImageButton(name, parent, pos, size, menu_art::kPill, tint);
    float left = -size.x / 2 + 12, right = size.x / 2 - 12;
    if (!icon.empty()) {
        // For a 240 by 88 pill the icon is 44 wide at x -71.6, so the label starts at -43.6 and
        // ends at 108: 151.6 wide, centred on 32.2. Without an icon it spans -108 to 108.
        const float s = size.y * 0.5f, iconX = -size.x / 2 + size.y * 0.55f;
        panel_kit::Picture("Icon", &b->transform(), {iconX, 3}, {s, s}, icon)->raycast_target = false;
        // The words keep clear of the icon: a long translation at a large
        // text size shrinks to the room right of it instead of running under it.
        left = iconX + s / 2 + 6;
    }
    // The lift of 3 follows the pill's face, which sits above the sprite's middle because of the
    // lip below it.
    text::Localize(panel_kit::Label("Text", &b->transform(), {(left + right) / 2, 3}, {right - left, size.y}, "",
                                    {.size = static_cast<int>(size.y * 0.36f), .bold = true}),
                   label);
    Pressable(b);
    return b;
}

zel::Button* PillButton(const std::string& name, zel::Transform* parent, Vec2 pos, Vec2 size, Color tint,
                        const std::string& label, const std::string& icon) {
    // The other overload requires a catalogue key, so GameTitle merely fills that argument until
    // the real words replace it.
    zel::Button* b = PillButton(name, parent, pos, size, tint, text::T::GameTitle, icon);
    // Not the catalogue's words: the label lets them be.
    if (zel::Transform* t = b->transform().find("Text"))
        if (auto* words = t->game_object()->get_component<zel::Text>()) words->set_text(label);
    return b;
}

zel::Text* ShadowedLabel(const std::string& name, zel::Transform* parent, Vec2 pos, Vec2 size, const std::string& text,
                         int fontSize, Color color, bool bold) {
    zel::Text* t = content::shadowed_text(name, parent, content::Place::centered(pos, size), text, fontSize, color,
                                          bold ? zel::FontStyle::Bold : zel::FontStyle::Normal);
    return t;
}

}  // namespace menu_kit
