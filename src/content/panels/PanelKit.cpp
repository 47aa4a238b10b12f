/*
 * Builds the widgets and the pop-in that menu pages and run panels are put together from. Element
 * and Stretch make the bare objects, one at a fixed size and one filling its parent, and the
 * picture, label, button and bar helpers add their components on top and return the component for
 * the caller to wire. MakePanelFrame joins a mask and a card under a hidden root, and PanelPop
 * animates both when that root is enabled. PanelFit shrinks a card that is larger than its parent.
 */
#include "content/panels/PanelKit.h"

#include "progress/Options.h"

#include <algorithm>

#include "content/panels/PanelArt.h"
#include "content/panels/Panels.h"
#include "platform/tween.h"
#include "screens/widgets/CoinView.h"

namespace panel_kit {

zel::GameObject* Element(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size) {
    zel::GameObject* obj = zel::GameObject::create(name, parent);
    zel::RectTransform* rt = zel::ensure_rect_transform(obj);
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return obj;
}

zel::GameObject* Stretch(const std::string& name, zel::Transform* parent) {
    zel::GameObject* obj = zel::GameObject::create(name, parent);
    zel::ensure_rect_transform(obj)->stretch_to_parent();
    return obj;
}

zel::Image* AddImage(zel::GameObject* obj, const std::string& sprite, zel::Color color) {
    auto* image = obj->add_component<zel::Image>();
    // An empty path leaves the image without a sprite, for callers that set one themselves, as the
    // cards do with a picture painted to their size.
    if (!sprite.empty()) image->set_sprite(panel_art::Load(sprite));
    image->set_color(color);
    return image;
}

zel::Image* Picture(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                    const std::string& sprite, zel::Color color) {
    return AddImage(Element(name, parent, pos, size), sprite, color);
}

zel::Text* Label(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                 const std::string& text, const TextStyle& style) {
    auto* label = Element(name, parent, pos, size)->add_component<zel::Text>();
    label->set_text(text);
    label->font_size = style.size;
    label->font_style = style.bold ? zel::FontStyle::Bold : zel::FontStyle::Normal;
    label->alignment = style.alignment;
    // With wrapping off and overflow on, a long word runs past its box instead of breaking or
    // being cut.
    label->wrap = false;
    label->vertical_overflow = zel::VerticalOverflow::Overflow;
    label->set_color(style.color);
    // Keeps a word laid over a button from taking the tap meant for it.
    label->raycast_target = false;
    if (style.rim > 0) {
        label->outline_color = kRimColor;
        label->outline_width = style.rim;
    }
    return label;
}

zel::Button* ImageButton(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                         const std::string& sprite, zel::Color color) {
    zel::GameObject* obj = Element(name, parent, pos, size);
    AddImage(obj, sprite, color);
    return obj->add_component<zel::Button>();
}

zel::Text* GemBalance(zel::Transform* parent) {
    // Over the run HUD's gem counter, in its place and size, and opaque, so
    // the dimmed counter under the mask does not show through.
    zel::Image* pill = Picture("GemBalance", parent, {-120, -50}, {180, 60}, "", zel::Color{0.08f, 0.1f, 0.18f, 0.96f});
    pill->set_sprite(panel_art::Card(180, 60));
    zel::RectTransform* rt = pill->rect_transform();
    rt->set_anchors({1, 1}, {1, 1});
    // Set again because the position now counts from the top right corner: the pill's middle is
    // 120 left of it and 50 below.
    rt->set_anchored_position({-120, -50});
    pill->raycast_target = false;
    Picture("Gem", &pill->transform(), {-58, 0}, {44, 44}, panel_art::kGem)->raycast_target = false;
    zel::Text* label = Label("GemBalanceTxt", &pill->transform(), {22, 0}, {120, 50}, "0",
                             {.size = 34, .color = zel::Color::rgb255(255, 214, 90), .bold = true});
    pill->game_object()->add_component<CoinView>()->m_Txt = label;
    return label;
}

zel::Slider* ProgressBar(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                         zel::Color back, zel::Color fill) {
    zel::GameObject* obj = Element(name, parent, pos, size);
    // Made before the fill, so it is drawn beneath it.
    AddImage(Stretch("Background", &obj->transform()), panel_art::kBar, back)->raycast_target = false;
    zel::GameObject* area = Stretch("Fill Area", &obj->transform());
    zel::GameObject* fillObj = Stretch("Fill", &area->transform());
    AddImage(fillObj, panel_art::kBar, fill)->raycast_target = false;
    auto* slider = obj->add_component<zel::Slider>();
    slider->set_interactable(false);
    // Without this the bar, which is not interactable, could take on the disabled tint.
    slider->tint_by_state = false;
    slider->set_fill_rect(zel::ensure_rect_transform(fillObj));
    slider->set_value(0);
    return slider;
}

void PanelPop::on_enable() {
    zel::Tweens& tw = zel::tweens();
    if (zel::GameObject* c = card.get()) {
        // Stops a pop still running from an earlier show, so two tweens never drive the card's
        // scale at once.
        tw.kill(c);
        // Reduced motion: a short settle in place, no overshoot.
        const bool gentle = Options::ReducedMotion();
        c->transform().set_local_scale(zel::Vec3(gentle ? kReducedStartScale : kStartScale));
        tw.scale(c->transform(), 1.0f, gentle ? kReducedSeconds : kSeconds)
            .ease(gentle ? zel::Ease::OutQuad : zel::Ease::OutBack)
            .unscaled(unscaled);
    }
    if (zel::Image* m = mask.get()) {
        tw.kill(m);
        // Starts from clear and fades to the stored maskAlpha, since the image's own alpha may be
        // left partway by a fade that was cut short.
        m->set_color(m->get_color().with_alpha(0));
        tw.fade(*m, maskAlpha, kSeconds).unscaled(unscaled).link(this);
    }
}

float PanelFit::FitScale(zel::Vec2 size, zel::Vec2 area, float margin) {
    if (size.x <= 0 || size.y <= 0) return 1;
    // The margin comes off both sides, and the floor of 1 keeps the scale above zero in a tiny
    // area. A 640 x 690 card in a 600 x 800 area with margin 20 has 560 x 760 of room, so it gets
    // 560 / 640 = 0.875.
    const zel::Vec2 room = glm::max(area - 2.0f * margin, zel::Vec2(1));
    return std::min({1.0f, room.x / size.x, room.y / size.y});
}

void PanelFit::fit() {
    zel::GameObject* c = card.get();
    if (!c) return;
    zel::RectTransform* rt = c->get_component<zel::RectTransform>();
    zel::RectTransform* parent = rt ? rt->parent_rect() : nullptr;
    if (!parent) return;
    // Kept apart from the local scale, which PanelPop animates, so fitting and popping do not
    // overwrite each other.
    rt->fit_scale = FitScale(rt->size(), parent->size(), margin);
}

PanelFit* FitCard(zel::GameObject* obj, zel::GameObject* card) {
    auto* fit = obj->add_component<PanelFit>();
    fit->card.reset(card);
    return fit;
}

PanelFrame MakePanelFrame(const std::string& name, zel::Transform* canvas, zel::Vec2 cardSize, zel::Color cardColor,
                          zel::Color maskColor) {
    zel::GameObject* root = zel::GameObject::create(name, canvas);
    // Hidden before PanelPop is added, so its on_enable waits until the mask and card are set and
    // the caller shows the root.
    root->set_active(false);
    zel::ensure_rect_transform(root)->stretch_to_parent();
    zel::Image* mask = AddImage(Stretch(panel_names::kMask, &root->transform()), panel_art::kMask, maskColor);
    zel::Image* card = Picture(panel_names::kCard, &root->transform(), {0, 0}, cardSize, "", cardColor);
    card->set_sprite(panel_art::Card(static_cast<int>(cardSize.x), static_cast<int>(cardSize.y)));
    auto* pop = root->add_component<PanelPop>();
    pop->mask.reset(mask);
    pop->card.reset(card->game_object());
    // The pop needs the full alpha from here, as it clears the mask's own on each show.
    pop->maskAlpha = maskColor.a;
    return {root, card, pop};
}

}  // namespace panel_kit
