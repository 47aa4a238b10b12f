/*
 * Builds a canvas holding an ad band, a banner strip and a full-screen ad card, then copies the
 * stage's state onto them. The tree is made once in awake and afterwards shown, hidden, moved and
 * rewritten, so the build functions must run before the mirror functions have anything to act on.
 * State flows one way, from the stage through mirrorStage into the widgets. Input goes back by a
 * single path: a click or Escape reaches onClose, which asks the stage to close the ad, and the
 * widgets follow at a later mirror.
 */
#include "ads/standins/AdStageView.h"

#include <algorithm>
#include <cmath>

#include "ads/standins/AdStage.h"
#include "engine/util/UiSetters.h"
#include "platform/log.h"
#include "platform/world.h"
#include "engine/text/LocalizedText.h"

namespace {

using zel::Color;
using zel::Vec2;

// Alpha 205 of 255 lets about a fifth of what lies behind show through.
const Color kDim = Color::rgb255(0, 0, 0, 205);
const Color kAmber = Color::rgb255(255, 190, 20);
const Color kPaper = Color::rgb255(250, 248, 240);
const Color kInk = Color::rgb255(30, 36, 60);
const Color kMuted = Color::rgb255(95, 100, 115);
const Color kRewarded = Color::rgb255(25, 135, 65);
const Color kPlain = Color::rgb255(165, 95, 15);
const Color kTrack = Color::rgb255(215, 212, 200);
const Color kBannerBack = Color::rgb255(38, 42, 54);
const Color kBannerInfo = Color::rgb255(180, 186, 200);
const Color kBandBack = Color::rgb255(16, 18, 26);
const Color kBandRim = Color::rgb255(60, 66, 84);

// Anchors are fractions of the parent with y growing upwards. Where the two anchors are equal on
// an axis, size is the actual extent; where they differ, size is added to the span between them,
// so a negative value shrinks it.
struct Box {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};

    // The inset is taken off both sides, hence the doubling: an inset of 6 gives a size of -12,
    // which leaves 6 units free at each edge.
    static Box fill(float inset = 0) { return {{0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset}}; }
    static Box at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, position, size}; }
};

zel::RectTransform* makeRect(const std::string& name, zel::Transform* parent, const Box& box) {
    auto* go = zel::GameObject::create(name, parent);
    auto* rt = go->add_component<zel::RectTransform>();
    rt->set_anchors(box.anchor_min, box.anchor_max);
    rt->size_delta = box.size;
    rt->set_anchored_position(box.position);
    return rt;
}

// Decoration unless it is told to catch the pointer.
zel::Image* makeImage(const std::string& name, zel::Transform* parent, const Box& box, Color color,
                      bool catches = false) {
    auto* img = makeRect(name, parent, box)->game_object()->add_component<zel::Image>();
    img->set_color(color);
    img->raycast_target = catches;
    return img;
}

// Wrapping is off and vertical overflow allowed, so a string too big for its box runs past it
// instead of breaking or vanishing. Labels don't take the pointer, which leaves presses to the
// image behind them.
zel::Text* makeText(const std::string& name, zel::Transform* parent, const Box& box, int size, Color color,
                    bool bold = false, zel::TextAnchor align = zel::TextAnchor::MiddleCenter) {
    auto* t = makeRect(name, parent, box)->game_object()->add_component<zel::Text>();
    t->font_size = size;
    t->font_style = bold ? zel::FontStyle::Bold : zel::FontStyle::Normal;
    t->alignment = align;
    t->wrap = false;
    t->vertical_overflow = zel::VerticalOverflow::Overflow;
    t->set_color(color);
    t->raycast_target = false;
    return t;
}

// Accepts null and skips a colour that is already set, since mirrorOverlay calls it on each pass
// while an ad is visible.
void setColor(zel::Graphic* g, Color c) {
    if (g && !(g->get_color() == c)) g->set_color(c);
}

// Where a banner of each position sits: the anchor, which is also its pivot,
// so the strip lies flush against that edge or corner.
Vec2 bannerAnchor(AdPosition p) {
    switch (p) {
        case AdPosition::TOP_LEFT: return {0, 1};
        case AdPosition::TOP_CENTER: return {0.5f, 1};
        case AdPosition::TOP_RIGHT: return {1, 1};
        case AdPosition::CENTER: return {0.5f, 0.5f};
        case AdPosition::BOTTOM_LEFT: return {0, 0};
        case AdPosition::BOTTOM_CENTER: return {0.5f, 0};
        case AdPosition::BOTTOM_RIGHT: return {1, 0};
    }
    // Reached only by a value outside the listed positions, which is treated as bottom centre.
    return {0.5f, 0};
}

}  // namespace

AdStageView* AdStageView::Create(zel::Transform* parent, StageSource stage) {
    if (!zel::World::current()) {
        zel::log::error("[IADS]AdStageView no world to draw the ads in");
        return nullptr;
    }
    auto* go = zel::GameObject::create("AdStage", parent);
    // The canvas is added ahead of the view so that awake finds this one instead of adding its
    // own.
    go->add_component<zel::RectTransform>();
    go->add_component<zel::Canvas>();
    return go->add_component<AdStageView>(std::move(stage));
}

void AdStageView::awake() {
    auto* canvas = game_object()->get_component<zel::Canvas>();
    if (!canvas) canvas = game_object()->add_component<zel::Canvas>();
    canvas->sorting_order = kSortingOrder;
    canvas->scale_mode = zel::ScaleMode::ScaleWithScreenSize;
    // In a 1920x1080 window the scale is 1.5, so a 50-unit strip is 75 pixels high.
    canvas->reference_resolution = {1280, 720};
    canvas->screen_match = zel::ScreenMatch::ShortSide;
    m_canvas.reset(canvas);
    // The band and banner first: the full-screen ad covers them.
    buildBand(&transform());
    buildBanner(&transform());
    buildOverlay(&transform());
    // Applies the current state straight away, so an ad already on the stage needn't wait for the
    // first late_update.
    mirrorStage();
}

void AdStageView::update() {
    zel::Button* close = m_close.get();
    // The order matters: m_stage may be an empty function, and calling that would throw. The close
    // button sits inside the overlay, so it is inactive while the overlay is hidden and Escape is
    // then left for the game.
    if (!close || !close->is_active_and_enabled() || !m_stage || !m_stage().Busy()) return;
    zel::Input& in = world().input();
    if (!in.key_pressed_anew(zel::Key::Escape)) return;
    // The press is the ad's: the screen under it must not go back as well.
    in.take_key(zel::Key::Escape);
    onClose();
}

void AdStageView::late_update() { mirrorStage(); }

void AdStageView::mirrorStage() {
    if (!m_stage) return;
    // The source is called once per pass, so overlay and banner come from the same stage. The
    // reference isn't kept, because the stage may be replaced between frames.
    const AdStage& stage = m_stage();
    Mirror(stage.Overlay(), stage.Banner());
}

void AdStageView::buildOverlay(zel::Transform* canvas) {
    auto* root = makeRect("AdOverlay", canvas, Box::fill());
    m_overlay.reset(root->game_object());
    // The one raycast target under the card: a press anywhere but on the
    // close button lands here, where nothing handles it, and goes no further.
    m_blocker.reset(makeImage("Blocker", &root->transform(), Box::fill(), kDim, true));
    buildCard(&root->transform());
    buildClose(&root->transform());
    root->game_object()->set_active(false);
}

void AdStageView::buildCard(zel::Transform* overlay) {
    auto* border = makeImage("Card", overlay, Box::at({0.5f, 0.5f}, {0, 0}, {680, 420}), kAmber);
    zel::Transform* card = &makeImage("Paper", &border->transform(), Box::fill(6), kPaper)->transform();

    // Stretched across the paper's top edge: 60 high with its centre 30 below the edge, so it ends
    // flush with it.
    auto* header = makeImage("Header", card, {{0, 1}, {1, 1}, {0, -30}, {0, 60}}, kAmber);
    text::Localize(makeText("Label", &header->transform(), Box::fill(), 26, kInk, true), text::T::AdTestBanner);

    // The rows are placed from the card's centre, y upwards. The paper reaches 204 and the header
    // ends at 144; below it come the network at 110 to 30, placement at 26 to -10, kind at -24 to
    // -60, countdown at -78 to -126 and the bar at -153 to -167. Changing one height or offset
    // means checking its neighbours.
    m_networkTxt.reset(makeText("Network", card, Box::at({0.5f, 0.5f}, {0, 70}, {620, 80}), 64, kInk, true));
    m_placementTxt.reset(makeText("Placement", card, Box::at({0.5f, 0.5f}, {0, 8}, {620, 36}), 26, kMuted));
    // The longest line (the rewarded kind, in bold) stays clear of the
    // border with room to spare at this size.
    // Both keep a catalogue entry from the start, so showing an ad adds nothing.
    m_kindTxt.reset(text::Localize(makeText("Kind", card, Box::at({0.5f, 0.5f}, {0, -42}, {620, 36}), 21, kRewarded, true),
                                   text::T::AdRewardedKind));
    m_countdownTxt.reset(text::Localize(
        makeText("Countdown", card, Box::at({0.5f, 0.5f}, {0, -102}, {620, 48}), 36, kInk, true), text::T::AdRewardIn,
        {"0"}));

    auto* track = makeImage("Progress", card, Box::at({0.5f, 0.5f}, {0, -160}, {560, 14}), kTrack);
    auto* fill = makeImage("Fill", &track->transform(), Box::fill(), kAmber);
    // Progress is shown by how much of the image is filled from the left, so the rectangle keeps
    // the track's size: an amount of 0.5 colours 280 of the 560 units.
    fill->type = zel::ImageType::Filled;
    fill->fill_method = zel::FillMethod::Horizontal;
    fill->fill_origin = zel::fill_origin::kLeft;
    fill->set_fill_amount(0);
    m_progress.reset(fill);
}

void AdStageView::buildClose(zel::Transform* overlay) {
    // The stage's hit box is a rectangle of screen fractions from the top
    // left; the button spans the same fractions, whatever the window's shape.
    const float x0 = AdOverlayState::kCloseX, x1 = AdOverlayState::kCloseX + AdOverlayState::kCloseSize;
    // The stage measures y downwards and anchors measure it upwards, so y is flipped. A y of 0.1
    // with a size of 0.2 would give a top of 0.9 and a bottom of 0.7.
    const float top = 1 - AdOverlayState::kCloseY, bottom = top - AdOverlayState::kCloseSize;
    auto* outline = makeImage("Close", overlay, {{x0, bottom}, {x1, top}, {0, 0}, {0, 0}}, Color::white(), true);
    auto* button = outline->game_object()->add_component<zel::Button>();
    button->target_graphic = outline;
    button->on_click.add_listener([this] { onClose(); }, this);
    // Leaves a 3-unit white rim. It doesn't catch the pointer, so a press on it still lands on the
    // outline that carries the button.
    auto* inner = makeImage("Inner", &outline->transform(), Box::fill(3), kInk.with_alpha(0.9f));
    makeText("Text", &inner->transform(), Box::fill(), 30, Color::white(), true)->set_text("\xE2\x9C\x95");
    m_close.reset(button);
}

void AdStageView::buildBand(zel::Transform* canvas) {
    // Its centre is half its height above the bottom edge, so it covers 0 to 56 units.
    auto* band = makeImage("AdBand", canvas, {{0, 0}, {1, 0}, {0, kBandHeight / 2}, {0, kBandHeight}}, kBandBack, true);
    // Two units high and centred one below the band's top, so it covers 54 to 56 and stays clear
    // of a 50-high banner lying at the bottom edge.
    makeImage("Rim", &band->transform(), {{0, 1}, {1, 1}, {0, -1}, {0, 2}}, kBandRim);
    // The world under the band is never seen: the cameras need not draw it.
    band->set_hides_world(true);
    m_band.reset(band);
}

void AdStageView::buildBanner(zel::Transform* canvas) {
    // A starting rectangle only: placeBanner sets anchors, pivot, size and position again whenever
    // the banner is visible.
    auto* root = makeRect("AdBanner", canvas, Box::at({0.5f, 0}, {0, 0}, {320, 50}));
    m_banner.reset(root->game_object());
    zel::Transform* rt = &root->transform();
    // Catches the press wherever the banner is placed, in the band or not.
    makeImage("Border", rt, Box::fill(), kAmber, true);
    zel::Transform* back = &makeImage("Back", rt, Box::fill(2), kBannerBack)->transform();
    // A long unit id is cut at the strip's edge rather than drawn past it.
    back->game_object()->add_component<zel::RectMask>();

    // Centred 24 from the left and 34 wide, it covers 7 to 41.
    auto* badge = makeImage("Badge", back, {{0, 0.5f}, {0, 0.5f}, {24, 0}, {34, 22}}, kAmber);
    text::Localize(makeText("Text", &badge->transform(), Box::fill(), 14, kInk, true), text::T::AdBadge);
    // The labels start past the badge and take the rest of the strip.
    m_bannerNameTxt.reset(makeText("Name", back, {{0, 0.5f}, {1, 1}, {24, 0}, {-56, 0}}, 18, Color::white(), true,
                                   zel::TextAnchor::MiddleLeft));
    // Shares the name's box in the upper half, with alignment keeping the two at opposite ends.
    // The width is the strip's less 56 and the centre is moved right by 24, so the box starts at
    // 52 and ends 4 short of the right edge.
    m_bannerNetworkTxt.reset(makeText("Network", back, {{0, 0.5f}, {1, 1}, {24, 0}, {-56, 0}}, 12, kAmber, true,
                                      zel::TextAnchor::MiddleRight));
    m_bannerUnitTxt.reset(makeText("Unit", back, {{0, 0}, {1, 0.5f}, {24, 0}, {-56, 0}}, 10, kBannerInfo, false,
                                   zel::TextAnchor::MiddleLeft));
    root->game_object()->set_active(false);
}

namespace {

// Rounded up, so the last second reads 1 until the ad ends.
std::string secondsLeft(const AdOverlayState& overlay) {
    // Negative time counts as 0. The tiny subtraction absorbs rounding noise: 5.0000000001 would
    // otherwise round up to 6, while 0.2 still gives 1.
    const double left = std::max(0.0, overlay.seconds_left);
    return std::to_string(static_cast<long long>(std::ceil(left - 1e-9)));
}
text::T countdownWords(const AdOverlayState& overlay) {
    return overlay.rewarded ? text::T::AdRewardIn : text::T::AdEndsIn;
}
text::T kindWords(const AdOverlayState& overlay) {
    return overlay.rewarded ? text::T::AdRewardedKind : text::T::AdPlainKind;
}

}  // namespace

// Uses the same helpers as mirrorOverlay, so the returned string and the label follow the same
// rules without this touching the tree.
std::string AdStageView::CountdownText(const AdOverlayState& overlay) {
    return text::Format(countdownWords(overlay), {secondsLeft(overlay)});
}

std::string AdStageView::KindText(const AdOverlayState& overlay) { return text::Get(kindWords(overlay)); }

void AdStageView::Mirror(const AdOverlayState& overlay, const AdBannerState& banner) {
    mirrorOverlay(overlay);
    mirrorBanner(banner);
}

void AdStageView::mirrorOverlay(const AdOverlayState& overlay) {
    setActive(m_overlay.get(), overlay.visible);
    // A hidden ad keeps its old texts; they are rewritten in the same pass that shows the overlay
    // again.
    if (!overlay.visible) return;
    setText(m_networkTxt.get(), overlay.network);
    setText(m_placementTxt.get(), "placement: " + overlay.placement);
    text::LocalizeOnChange(m_kindTxt.get(), kindWords(overlay));
    setColor(m_kindTxt.get(), overlay.rewarded ? kRewarded : kPlain);
    text::LocalizeOnChange(m_countdownTxt.get(), countdownWords(overlay), {secondsLeft(overlay)});
    if (zel::Image* fill = m_progress.get()) {
        // With 12 of 30 seconds left this is 0.6. A duration of zero or less counts as fully
        // watched, which avoids the division, and the clamp below covers a remaining time under
        // zero or above the duration.
        const double watched = overlay.duration > 0 ? 1 - overlay.seconds_left / overlay.duration : 1;
        fill->set_fill_amount(static_cast<float>(std::clamp(watched, 0.0, 1.0)));
    }
}

void AdStageView::mirrorBanner(const AdBannerState& banner) {
    setActive(m_banner.get(), banner.visible);
    if (!banner.visible) return;
    placeBanner(banner);
    setText(m_bannerNameTxt.get(), banner.name);
    setText(m_bannerNetworkTxt.get(), banner.network);
    setText(m_bannerUnitTxt.get(), banner.unit);
}

void AdStageView::placeBanner(const AdBannerState& banner) {
    zel::GameObject* go = m_banner.get();
    auto* rt = go ? go->get_component<zel::RectTransform>() : nullptr;
    if (!rt) return;
    const Vec2 anchor = bannerAnchor(banner.position);
    const float height = static_cast<float>(banner.Height()) * kUnitsPerDp;
    const float margin = static_cast<float>(banner.margin) * kUnitsPerDp;
    // A negative width means the whole screen: the anchors then span 0 to 1 and the width delta is
    // 0. Otherwise both x anchors coincide and the delta is the width itself.
    const bool fullWidth = banner.Width() < 0;
    rt->set_anchors({fullWidth ? 0.0f : anchor.x, anchor.y}, {fullWidth ? 1.0f : anchor.x, anchor.y});
    rt->pivot = {fullWidth ? 0.5f : anchor.x, anchor.y};
    rt->size_delta = {fullWidth ? 0.0f : static_cast<float>(banner.Width()) * kUnitsPerDp, height};
    // The margin moves the strip away from its edge; a centred one stays put.
    const float away = anchor.y == 0 ? margin : anchor.y == 1 ? -margin : 0.0f;
    // The margin acts vertically only, so corner banners stay flush with their side. A TOP_RIGHT
    // banner with margin 10 has anchor and pivot {1, 1} and position {0, -10}, putting its top 10
    // units below the screen's.
    rt->set_anchored_position({0, away});
}

void AdStageView::onClose() {
    // Hides nothing itself; the overlay goes once the stage reports it as not visible. An empty
    // source and a refused press both end in the warning.
    if (!m_stage || !m_stage().PressClose()) zel::log::warning("[IADS]AdStageView close pressed with no ad on screen");
}
