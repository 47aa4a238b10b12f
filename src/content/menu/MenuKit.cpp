#include "content/menu/MenuKit.h"

#include "content/UiBuild.h"
#include "content/menu/MenuArt.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"

namespace menu_kit {

using zel::Color;
using zel::Vec2;

namespace {
// Wider and taller than any window, so the scaled-down mask of a page that
// grows in still covers the screen.
constexpr float kMaskSize = 8000;
}  // namespace

Page MakePage(const std::string& name, zel::Transform* parent, Vec2 size) {
    panel_art::Register();
    menu_art::Register();
    Page page;
    page.root = panel_kit::Element(name, parent, {0, 0}, size);
    page.mask = panel_kit::Picture("Mask", &page.root->transform(), {0, 0}, {kMaskSize, kMaskSize}, panel_art::kMask,
                                   Color{0, 0, 0, 0.7f});
    page.card = panel_kit::Picture("Card", &page.root->transform(), {0, 0}, size, "", kCardColor);
    page.card->set_sprite(panel_art::Card(static_cast<int>(size.x), static_cast<int>(size.y)));
    auto* pop = page.root->add_component<panel_kit::PanelPop>();
    pop->mask.reset(page.mask);
    pop->card.reset(page.root);
    pop->maskAlpha = 0.7f;
    return page;
}

zel::Button* RoundButton(const std::string& name, zel::Transform* parent, Vec2 pos, float size, Color tint,
                         const std::string& icon) {
    panel_art::Register();
    menu_art::Register();
    zel::Button* b = panel_kit::ImageButton(name, parent, pos, {size, size}, panel_art::kRoundButton, tint);
    if (!icon.empty())
        panel_kit::Picture("Icon", &b->transform(), {0, 0}, {size * 0.58f, size * 0.58f}, icon)->raycast_target = false;
    return b;
}

zel::Button* PillButton(const std::string& name, zel::Transform* parent, Vec2 pos, Vec2 size, Color tint,
                        const std::string& label, const std::string& icon) {
    panel_art::Register();
    menu_art::Register();
    zel::Button* b = panel_kit::ImageButton(name, parent, pos, size, menu_art::kPill, tint);
    float textX = 0;
    if (!icon.empty()) {
        const float s = size.y * 0.5f;
        panel_kit::Picture("Icon", &b->transform(), {-size.x / 2 + size.y * 0.55f, 3}, {s, s}, icon)
            ->raycast_target = false;
        textX = s * 0.45f;
    }
    panel_kit::Label("Text", &b->transform(), {textX, 3}, {size.x - 24, size.y}, label,
                     {.size = static_cast<int>(size.y * 0.36f), .bold = true});
    return b;
}

zel::Text* ShadowedLabel(const std::string& name, zel::Transform* parent, Vec2 pos, Vec2 size, const std::string& text,
                         int fontSize, Color color, bool bold) {
    zel::Text* t = content::shadowed_text(name, parent, content::Place::centered(pos, size), text, fontSize, color,
                                          bold ? zel::FontStyle::Bold : zel::FontStyle::Normal);
    return t;
}

}  // namespace menu_kit
