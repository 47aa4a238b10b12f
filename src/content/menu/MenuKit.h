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
#include "engine/text/Texts.h"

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

// The press feedback of a button: it shrinks while held.
void Pressable(zel::Button* button);

// A round button: a tinted disc with a white icon.
zel::Button* RoundButton(const std::string& name, zel::Transform* parent, zel::Vec2 pos, float size, zel::Color tint,
                         const std::string& icon);
// A wide button face, tinted, with a bold label (and an icon on its left
// when one is given).
zel::Button* PillButton(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                        zel::Color tint, text::T label, const std::string& icon = {});
// A label with a soft dark copy under it, for text over the tube.
zel::Text* ShadowedLabel(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                         const std::string& text, int fontSize, zel::Color color, bool bold);

// Binds a click to a member of the component, which owns the listener.
template <class C>
void Bind(zel::Button* button, C* target, void (C::*fn)()) {
    button->on_click.add_listener([target, fn] { (target->*fn)(); }, target);
}

}  // namespace menu_kit
