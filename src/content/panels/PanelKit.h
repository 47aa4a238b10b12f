#pragma once
// Small builders for the elements of the run scene's panels. Positions and
// sizes are canvas units; an element is pinned by its centre to the centre
// of its parent unless it stretches over it.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace panel_kit {

zel::GameObject* Element(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size);
// Covers the whole parent.
zel::GameObject* Stretch(const std::string& name, zel::Transform* parent);

// An image with the picture at sprite (a plain colour when there is none).
zel::Image* AddImage(zel::GameObject* obj, const std::string& sprite, zel::Color color = zel::Color::white());
zel::Image* Picture(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                    const std::string& sprite, zel::Color color = zel::Color::white());

struct TextStyle {
    int size = 28;
    zel::Color color = zel::Color::white();
    bool bold = false;
    zel::TextAnchor alignment = zel::TextAnchor::MiddleCenter;
    // A dark rim round the glyphs, in element units (0: none), for a label
    // over a bright or busy picture.
    float rim = 0;
};
inline const zel::Color kRimColor = zel::Color::rgb255(14, 18, 34);
// Labels never catch the pointer, so a label on a button leaves the press to it.
zel::Text* Label(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                 const std::string& text, const TextStyle& style);

// A button whose own image is its picture.
zel::Button* ImageButton(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                         const std::string& sprite, zel::Color color = zel::Color::white());

// The player's gem balance in the top right corner of parent: a dark pill
// with the gem and a label that a CoinView keeps up to date. Returns the label.
zel::Text* GemBalance(zel::Transform* parent);

// A bar that shows a value from 0 to 1 and takes no input: a background, and
// a fill that the value stretches from the left.
zel::Slider* ProgressBar(const std::string& name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size,
                         zel::Color back, zel::Color fill);

// Brings a panel in each time it is shown: its mask darkens from clear and
// its card grows into place, so the player sees the scene go dark behind it
// rather than a cut. The card takes taps at every step of the way.
class PanelPop : public zel::Component {
public:
    static constexpr float kSeconds = 0.3f;
    static constexpr float kStartScale = 0.6f;
    static constexpr float kReducedStartScale = 0.96f;
    static constexpr float kReducedSeconds = 0.15f;

    zel::Ref<zel::Image> mask;
    zel::Ref<zel::GameObject> card;
    float maskAlpha = 0.7f;
    // On real time: a panel shown while the world's time stands (the pause).
    bool unscaled = false;

    void on_enable() override;
};

// Shrinks a card that does not fit its parent's area (the canvas above the
// banner's band, in a window of any shape) by the layout's fit scale, never
// growing it, leaving a margin all round. It follows the card's own size
// and the window every frame, and leaves local_scale to the pop-in tweens.
class PanelFit : public zel::Component {
public:
    static constexpr float kMargin = 12;

    zel::Ref<zel::GameObject> card;
    float margin = kMargin;

    // The scale at which size fits into area less the margin, at most 1.
    [[nodiscard]] static float FitScale(zel::Vec2 size, zel::Vec2 area, float margin);

    void on_enable() override { fit(); }
    void late_update() override { fit(); }

private:
    void fit();
};

// Adds a PanelFit for card on obj.
PanelFit* FitCard(zel::GameObject* obj, zel::GameObject* card);

// What every panel stands on: a hidden root stretched over the canvas (it
// is first enabled when the panel is shown, as a scene's panel would be),
// the mask that darkens the run and catches every press behind it, and the
// card of cardSize in the middle, both brought in by the root's PanelPop.
struct PanelFrame {
    zel::GameObject* root;
    zel::Image* card;
    PanelPop* pop;
};
PanelFrame MakePanelFrame(const std::string& name, zel::Transform* canvas, zel::Vec2 cardSize, zel::Color cardColor,
                          zel::Color maskColor);

}  // namespace panel_kit
