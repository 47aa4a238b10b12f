/*
 * Hides a page panel and its mask, then animates them in. The work is split in two: prepare() sets
 * the starting looks, from awake() when the panel is already assigned and otherwise from start(),
 * which then plays the tweens. SecPageMaskPop does the same for a mask alone.
 */
#include "screens/widgets/SecPagePop.h"

#include "platform/tween.h"
#include "platform/ui/image.h"
#include "progress/Options.h"
#include "screens/widgets/PageFx.h"

void SecPagePop::awake() { prepare(); }

// The flag is set only once a page is found, so a call without one leaves the work to the next.
// The mask keeps its own colour and loses only its alpha.
void SecPagePop::prepare() {
    zel::GameObject* page = SecPage.get();
    if (!page || m_prepared) return;
    m_prepared = true;
    page->transform().set_local_scale({0, 0, 0});
    if (zel::Image* mask = PageFx::ParentImage(*page)) mask->set_color(mask->get_color().with_alpha(0));
}

void SecPagePop::start() {
    prepare();
    zel::GameObject* page = SecPage.get();
    if (!page) return;
    auto& tw = zel::tweens(world());
    if (Options::ReducedMotion()) {
        // A short settle in place of the bounce.
        page->transform().set_local_scale(zel::Vec3(kReducedStartScale));
        tw.sequence(page).append(
            tw.scale(page->transform(), zel::Vec3(1.0f), PageFx::kReducedSettleSeconds).ease(zel::Ease::OutQuad));
    } else {
        tw.sequence(page)
            .append(tw.scale(page->transform(), zel::Vec3(PageFx::kPopOvershoot), PageFx::kPopGrowSeconds))
            .append(tw.scale(page->transform(), zel::Vec3(1.0f), PageFx::kPopSettleSeconds));
    }
    // Runs beside the panel's sequence: the mask is dark at 0.23 s, the bouncing panel settles at
    // 0.17 + 0.1 = 0.27 s.
    if (zel::Image* mask = PageFx::ParentImage(*page))
        tw.sequence(mask).append(tw.fade(*mask, PageFx::kMaskAlpha, PageFx::kMaskDarkenSeconds));
}

void SecPageMaskPop::awake() {
    if (auto* image = game_object()->get_component<zel::Image>()) image->set_color({0, 0, 0, 0});
}

void SecPageMaskPop::start() {
    auto* image = game_object()->get_component<zel::Image>();
    if (!image) return;
    zel::tweens(world()).color(*image, {0, 0, 0, PageFx::kMaskAlpha}, PageFx::kMaskPopSeconds);
}
