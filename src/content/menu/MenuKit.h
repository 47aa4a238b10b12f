#pragma once
// Builders for the menu's pages and dialogs, in the look of the run's
// panels. A page is a root over the whole screen whose image is the dark
// mask (it takes the taps that miss the card), holding the panel: the card,
// with the page's controls on it, so a control is found as "Page/Control".
#include <string>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace menu_kit {

inline const zel::Color kCardColor = zel::Color::rgb255(36, 44, 72);
inline const zel::Color kGold = zel::Color::rgb255(255, 214, 90);
inline const zel::Color kGreen = zel::Color::rgb255(64, 190, 110);
inline const zel::Color kBlue = zel::Color::rgb255(60, 170, 240);
inline const zel::Color kOrange = zel::Color::rgb255(250, 160, 50);
inline const zel::Color kPurple = zel::Color::rgb255(150, 110, 230);
inline const zel::Color kGrey = zel::Color::rgb255(120, 128, 150);

struct Page {
    zel::GameObject* root = nullptr;
    zel::Image* mask = nullptr;  // the root's image
    zel::GameObject* panel = nullptr;
    zel::Image* card = nullptr;  // the panel's image
};

enum class PopIn {
    EachShow,  // a page the menu shows and hides: it grows in every time it is shown
    Once,      // a template made afresh for each use: it grows in when made
};

// A page of that name and card size under parent (null: a root object).
Page MakePage(const std::string& name, zel::Transform* parent, zel::Vec2 size, PopIn pop);

// The pop-in of a page that is shown again and again: each time the page is
// enabled it gets a fresh SecPagePop for its panel (the last one goes), the
// panel already shrunk and the mask already clear, so no frame shows the page
// whole before it grows in.
class PopOnEachShow : public zel::Component {
public:
    zel::Ref<zel::GameObject> panel;

    void on_enable() override;

private:
    zel::Ref<zel::Component> m_pop;
};

// Sizes a card to the window (its canvas less margin all round, between
// minSize and maxSize) in steps of kStep, so a window being resized paints
// only a few cards; the card's picture is made for each size.
class WindowCard : public zel::Component {
public:
    static constexpr float kStep = 20;

    zel::Ref<zel::Image> card;
    zel::Vec2 minSize{600, 560};
    zel::Vec2 maxSize{1100, 1180};
    zel::Vec2 margin{30, 36};

    void on_enable() override { fit(); }
    void late_update() override { fit(); }

private:
    void fit();

    zel::Vec2 size_{0, 0};
};

// A list that scrolls up and down: one column of rows rowHeight tall, each
// as wide as the list, under the returned object (its rows are its children,
// placed from the next layout on). The list's viewport is named name, a
// child of parent stretched over it less inset (left, right, top, bottom).
struct ListInset {
    float left = 0, right = 0, top = 0, bottom = 0;
};
zel::GameObject* MakeList(const std::string& name, zel::Transform* parent, float rowHeight, ListInset inset);

// A row of a list: stretched over its cell, so its parts can be pinned to
// its left and right edges.
zel::GameObject* ListRow(const std::string& name, zel::GameObject* list);
// Pins element to a point of its parent given in fractions ({0, 0.5}: the
// middle of the left edge) with its own pivot there, pos counted from it.
void PinTo(zel::GameObject* element, zel::Vec2 anchor, zel::Vec2 pos);

// The press feedback of a button: it shrinks while held.
void Pressable(zel::Button* button);

// A round button: a tinted disc with a white icon.
zel::Button* RoundButton(const std::string& name, zel::Transform* parent, zel::Vec2 pos, float size, zel::Color tint,
                         const std::string& icon);
// The red close button in the top right corner of a card that fits its
// window, pinned to that corner.
zel::Button* CornerClose(const std::string& name, zel::Transform* card);
// A wide button face, tinted, with a bold label (and an icon on its left
// when one is given).
zel::Button* PillButton(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                        zel::Color tint, const std::string& label, const std::string& icon = {});
// A label with a soft dark copy under it, for text over the tube.
zel::Text* ShadowedLabel(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                         const std::string& text, int fontSize, zel::Color color, bool bold);

// Binds a click to a member of the component, which owns the listener.
template <class C>
void Bind(zel::Button* button, C* target, void (C::*fn)()) {
    button->on_click.add_listener([target, fn] { (target->*fn)(); }, target);
}

}  // namespace menu_kit
