/*
 * Polls the save manager and turns its count of failure runs into a strip that comes and goes by
 * itself. awake() builds the strip once; after that late_update() makes the decisions and show()
 * and hide() carry them out. They share m_hideAt, while m_toldRuns keeps the last count dealt
 * with.
 */
#include "screens/widgets/SaveNoticeView.h"

#include "engine/util/OverlayCanvas.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"
#include "progress/SaveDataManager.h"
#include "engine/text/LocalizedText.h"

namespace {

const zel::Color kBack = zel::Color::rgb255(150, 28, 36, 235);
const zel::Color kInk = zel::Color::rgb255(255, 248, 240);
constexpr float kStripHeight = 72;
constexpr float kCloseCorner = 140;

}  // namespace

SaveNoticeView* SaveNoticeView::Create() {
    if (!zel::World::current()) {
        zel::log::error("SaveNoticeView: no world to show the notice in");
        return nullptr;
    }
    return CreateSurvivingOverlay<SaveNoticeView>("SaveNotice");
}

std::string SaveNoticeView::NoticeText(const std::string& reason) {
    return ::text::Format(::text::T::NoticeSaveFailed, {reason});
}

void SaveNoticeView::awake() {
    SetUpOverlayCanvas(*game_object(), kSortingOrder);

    auto* strip = zel::GameObject::create("SaveNoticeStrip", &transform());
    auto* rt = strip->add_component<zel::RectTransform>();
    // Anchored to both top corners, so size_delta.x is added to the parent's width: 1280 wide
    // gives a strip of 1280 - 140 = 1140, and the left pivot leaves the gap on the right.
    rt->set_anchors({0, 1}, {1, 1});
    rt->pivot = {0, 1};
    // Clear of the top right corner, where an ad has its close button.
    rt->size_delta = {-kCloseCorner, kStripHeight};
    rt->set_anchored_position({0, 0});
    auto* back = strip->add_component<zel::Image>();
    back->set_color(kBack);
    back->raycast_target = false;

    auto* label = zel::GameObject::create("SaveNoticeText", &strip->transform());
    auto* lrt = label->add_component<zel::RectTransform>();
    lrt->set_anchors({0, 0}, {1, 1});
    lrt->size_delta = {-48, 0};
    auto* text = label->add_component<zel::Text>();
    text->font_size = 24;
    text->font_style = zel::FontStyle::Bold;
    text->alignment = zel::TextAnchor::MiddleCenter;
    text->wrap = true;  // a narrow window takes the reason on a second line
    text->set_color(kInk);
    text->raycast_target = false;

    m_strip.reset(strip);
    m_text.reset(text);
    // Only the strip is switched off; this component's own object is left active, so late_update()
    // can still bring the strip up.
    strip->set_active(false);
}

void SaveNoticeView::late_update() {
    if (!SaveDataManager::Exists()) return;
    const SaveDataManager& saves = SaveDataManager::Instance();
    if (!saves.unsaved()) {
        hide();
        // Taken over here too, so a run that ended before it was told is not told afterwards.
        m_toldRuns = saves.saveFailureRuns();
        return;
    }
    // Once the strip has timed out the counts still match, so the same run does not bring it up
    // again.
    if (saves.saveFailureRuns() != m_toldRuns) {
        m_toldRuns = saves.saveFailureRuns();
        show(saves.saveError());
    } else if (m_hideAt >= 0 && world().clock().unscaled_time >= m_hideAt) {
        hide();
    }
}

void SaveNoticeView::show(const std::string& reason) {
    ::text::Localize(m_text.get(), ::text::T::NoticeSaveFailed, {reason});
    if (zel::GameObject* s = m_strip.get()) s->set_active(true);
    m_hideAt = world().clock().unscaled_time + kShowSeconds;
}

void SaveNoticeView::hide() {
    // late_update() comes here each frame while nothing is unsaved; -1 makes that a no-op.
    if (m_hideAt < 0) return;
    m_hideAt = -1;
    if (zel::GameObject* s = m_strip.get()) s->set_active(false);
}
