/*
 * Plays the close of a page and then destroys its root, in two variants that differ in what
 * becomes of the panel's pieces. start() hooks onClick() to the button on the same object;
 * onClick() hands the pieces to PageFx, shrinks the panel and then fades the mask. The root's
 * removal runs beside this on its own timer, counted from the click: 0.17 + 0.23 = 0.4 s, just as
 * the mask is clear.
 */
#include "screens/widgets/SecPageClose.h"

#include "platform/tween.h"
#include "platform/ui/selectable.h"
#include "screens/widgets/PageFx.h"

namespace {

using PageFx::kClosedAfter;
using PageFx::kClosedScale;
using PageFx::kMaskFadeSeconds;
using PageFx::kShrinkSeconds;

// The root goes whatever happens to the button: its own objects hold the
// sequences, so they end only with the page.
void removeRootLater(zel::GameObject& root) {
    zel::GameObject* r = &root;
    zel::tweens(root.world()).sequence(r).append_interval(kClosedAfter).append_callback([r] { zel::destroy(r); });
}

// Without a Button on the object nothing is registered, and onClick() has to be called directly.
void registerClick(zel::Component& self, std::function<void()> click) {
    if (auto* button = self.game_object()->get_component<zel::Button>())
        button->on_click.add_listener(std::move(click), &self);
}

}  // namespace

void SecPageClose::start() {
    registerClick(*this, [this] { onClick(); });
}

void SecPageClose::onClick() {
    zel::Image* panelImage = SecPage.get();
    if (!panelImage) return;
    zel::GameObject& panel = *panelImage->game_object();
    PageFx::ClosePieces(panel, {});
    auto& tw = zel::tweens(world());
    zel::GameObject* root = panel.parent_object();
    // Held as a Ref and looked up again in the callback, since the image may be gone once the
    // shrink has played.
    zel::Ref<zel::Image> mask(PageFx::ParentImage(panel));
    tw.sequence(&panel).append(tw.scale(panel.transform(), kClosedScale, kShrinkSeconds)).append_callback([mask] {
        if (zel::Image* m = mask.get()) zel::tweens(m->world()).fade(*m, 0, kMaskFadeSeconds);
    });
    // A panel without a parent still shrinks, but nothing is destroyed.
    if (root) removeRootLater(*root);
}

void TrdPageClose::start() {
    registerClick(*this, [this] { onClick(); });
}

void TrdPageClose::onClick() {
    zel::GameObject* panel = TrdPage.get();
    if (!panel) return;
    PageFx::ClosePieces(*panel, {.destroyParticleObjects = false, .destroyTexts = false, .clearInputs = false});
    auto& tw = zel::tweens(world());
    zel::Sequence seq = tw.sequence(panel);
    seq.append(tw.scale(panel->transform(), kClosedScale, kShrinkSeconds));
    if (zel::Image* mask = PageFx::ParentImage(*panel)) seq.append(tw.fade(*mask, 0, kMaskFadeSeconds));
    if (zel::GameObject* root = panel->parent_object()) removeRootLater(*root);
}
