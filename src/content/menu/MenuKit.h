#pragma once
// Builders for the menu's pages and dialogs, in the look of the run's
// panels. A page is a root the size of its card, holding first a dark mask
// far larger than any screen (it darkens the scene and takes the taps
// that miss the card) and then the card, with every control a direct child
// of the root; growing the root in grows the whole page while the mask
// still covers the screen.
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
    zel::Image* mask = nullptr;
    zel::Image* card = nullptr;
};

// A page of that name and card size under parent (null: a root object),
// shown. Each time it is shown its mask darkens and it grows in.
Page MakePage(const std::string& name, zel::Transform* parent, zel::Vec2 size);

// A round button: a tinted disc with a white icon.
zel::Button* RoundButton(const std::string& name, zel::Transform* parent, zel::Vec2 pos, float size, zel::Color tint,
                         const std::string& icon);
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
