#include "content/menu/MenuKit.h"

#include "content/UiBuild.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuNames.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "platform/tween.h"
#include "screens/widgets/AddBtnPressComponent.h"
#include "screens/widgets/OnButtonPressed.h"
#include "screens/widgets/PageHide.h"
#include "screens/widgets/SecPagePop.h"

namespace menu_kit {

using zel::Color;
using zel::Vec2;

Page MakePage(const std::string& name, zel::Transform* parent, Vec2 size, PopIn pop) {
    panel_art::Register();
    menu_art::Register();
    Page page;
    page.root = panel_kit::Stretch(name, parent);
    page.mask = panel_kit::AddImage(page.root, panel_art::kMask, Color{0, 0, 0, 0.7f});
    page.panel = panel_kit::Element(menu_names::kPanel, &page.root->transform(), {0, 0}, size);
    page.card = panel_kit::AddImage(page.panel, "", kCardColor);
    page.card->set_sprite(panel_art::Card(static_cast<int>(size.x), static_cast<int>(size.y)));
    if (pop == PopIn::EachShow) {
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

void PopOnEachShow::on_enable() {
    zel::GameObject* p = panel.get();
    if (!p) return;
    if (zel::Component* old = m_pop.get()) zel::destroy(old);
    zel::tweens(world()).kill(p);
    p->transform().set_local_scale(zel::Vec3(0));
    if (auto* mask = game_object()->get_component<zel::Image>()) {
        zel::tweens(world()).kill(mask);
        mask->set_color(mask->get_color().with_alpha(0));
    }
    auto* pop = game_object()->add_component<SecPagePop>();
    pop->SecPage.reset(p);
    m_pop.reset(pop);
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
    Pressable(b);
    return b;
}

zel::Text* ShadowedLabel(const std::string& name, zel::Transform* parent, Vec2 pos, Vec2 size, const std::string& text,
                         int fontSize, Color color, bool bold) {
    zel::Text* t = content::shadowed_text(name, parent, content::Place::centered(pos, size), text, fontSize, color,
                                          bold ? zel::FontStyle::Bold : zel::FontStyle::Normal);
    return t;
}

}  // namespace menu_kit
