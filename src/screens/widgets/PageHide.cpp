#include "screens/widgets/PageHide.h"

#include "platform/tween.h"
#include "platform/ui/image.h"
#include "screens/widgets/PageFx.h"

namespace {

PageHide* hideOf(const zel::GameObject* root) {
    return root ? root->get_component<PageHide>() : nullptr;
}

// The graphics of the page at obj, less those of the pages inside it (the
// shop's panels): each page keeps and gives back its own looks.
void pageGraphics(zel::GameObject& obj, bool top, std::vector<zel::Graphic*>& out) {
    if (!top && hideOf(&obj)) return;
    for (zel::Graphic* g : obj.get_components<zel::Graphic>()) out.push_back(g);
    for (auto& child : obj.children()) pageGraphics(*child, false, out);
}

}  // namespace

bool PageHide::Open(const zel::GameObject* root) {
    if (!root || !root->active_self()) return false;
    const PageHide* hide = hideOf(root);
    return !hide || !hide->closing();
}

bool PageHide::Closing(const zel::GameObject* root) {
    const PageHide* hide = hideOf(root);
    return root && root->active_self() && hide && hide->closing();
}

bool PageHide::Close(zel::GameObject& root) {
    if (!Open(&root)) return false;
    PageHide* hide = hideOf(&root);
    if (!hide || !hide->is_active_and_enabled()) {
        root.set_active(false);
        return true;
    }
    hide->begin();
    return true;
}

void PageHide::Show(zel::GameObject& root) {
    // Hidden and shown again, so the page's own show (its pop-in, its
    // views' on_enable) runs as for any other show.
    if (Closing(&root)) root.set_active(false);
    root.set_active(true);
}

void PageHide::begin() {
    zel::GameObject* p = panel.get();
    m_closing = true;
    m_looks.clear();
    std::vector<zel::Graphic*> graphics;
    pageGraphics(*game_object(), true, graphics);
    for (zel::Graphic* g : graphics) {
        m_looks.push_back({zel::Ref<zel::Graphic>(g), g->get_color(), g->raycast_target});
        g->raycast_target = false;
    }
    // The mask still keeps taps from the menu behind until the page is gone.
    zel::Image* mask = p ? PageFx::ParentImage(*p) : nullptr;
    if (mask) mask->raycast_target = true;
    on_close.invoke();

    auto& tw = zel::tweens(world());
    if (p) {
        tw.kill(p);
        m_panelScale = p->transform().local_scale();
        for (zel::Graphic* g : graphics)
            if (g != mask) tw.fade(*g, 0, PageFx::kPieceFadeSeconds);
        zel::Sequence seq = tw.sequence(p);
        seq.append(tw.scale(p->transform(), PageFx::kClosedScale, PageFx::kShrinkSeconds));
        if (mask) {
            tw.kill(mask);
            seq.append(tw.fade(*mask, 0, PageFx::kMaskFadeSeconds));
        }
    }
    zel::GameObject* root = game_object();
    tw.sequence(this).append_interval(PageFx::kClosedAfter).append_callback([root] { root->set_active(false); });
}

void PageHide::restore() {
    auto& tw = zel::tweens(world());
    tw.kill(this);
    if (zel::GameObject* p = panel.get()) {
        tw.kill(p);
        p->transform().set_local_scale(m_panelScale);
    }
    for (const Look& look : m_looks)
        if (zel::Graphic* g = look.graphic.get()) {
            tw.kill(g);
            g->set_color(look.color);
            g->raycast_target = look.raycast;
        }
    m_looks.clear();
    m_closing = false;
}

// However the page went (its close played out, a second show, hidden by
// something else, its scene ending), it comes back looking as it was built.
void PageHide::on_disable() {
    if (m_closing) restore();
}
