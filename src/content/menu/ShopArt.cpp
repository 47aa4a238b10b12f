/*
 * Paints the pictures of the shop and the level select as layered shapes, and registers each one
 * in the resource store as a path with a function that builds it. Every builder works alike: it
 * opens a Painter of fixed size, lays fills from back to front (shadow, rim, face, marks) and
 * hands back the sprite. The y axis points up, so shadows sit at a smaller y. Load() runs
 * Register() before it asks the store, so callers need no set-up call of their own.
 */
#include "content/menu/ShopArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/procedural/Painter.h"
#include "content/procedural/Shapes.h"
#include "content/procedural/StrokeText.h"
#include "platform/resources.h"

namespace shop_art {
namespace {

using namespace shapes;
using zel::Color;
using zel::Vec2;

const Color kWhite = Color::white();
const Color kShadow{0, 0, 0, 0.28f};
const Color kInk = Color::rgb255(24, 28, 48);
// Not the same as shop_kit::kGold, which is (255, 214, 90); changing one leaves the other as it
// was.
const Color kGold = Color::rgb255(255, 206, 70);
// The two navies colour both the unchosen tabs and the item frame, so a change here shows in all
// of them.
const Color kNavy = Color::rgb255(58, 70, 112);
const Color kNavyLight = Color::rgb255(74, 88, 138);

constexpr float kPi = std::numbers::pi_v<float>;

// A raised face: shadow, rim, and a lighter top, as the panels' buttons.
void face(Painter& p, Vec2 c, Vec2 half, float radius, Color base, Color light) {
    // The order matters, since each fill covers the one before. With c (128, 50) and half (124,
    // 42) the rim spans y 8 to 92 and the lighter top 22 to 88: 14 units of rim show at the foot
    // but only 4 above, which makes the face look raised. The shadow, 4 lower, peeps out below.
    p.fill(rounded_box(c - Vec2(0, 4), half, radius), kShadow);
    p.fill(rounded_box(c, half, radius), base);
    // The inner corner is 8 tighter to follow the rim, 30 giving 22, and never falls under 2, so a
    // small radius cannot turn negative.
    p.fill(rounded_box(c + Vec2(0, 5), half - Vec2(8, 9), std::max(2.0f, radius - 8)), light);
}

// A word centred on c, with a soft drop under it.
void word(Painter& p, std::string_view text, Vec2 c, float cap, float weight, Color color, bool drop = true) {
    const float w = stroke_text::width(text, cap, weight);
    // The text is laid out from its lower left corner, so half the measured width and half the cap
    // height are taken off to centre it. The width must be measured with the same cap and weight
    // as the drawing.
    const Vec2 origin = c - Vec2(w / 2, cap / 2);
    if (drop) p.fill(stroke_text::word(text, origin + Vec2(0, -3), cap, weight), Color{0, 0, 0, 0.35f});
    p.fill(stroke_text::word(text, origin, cap, weight), color);
}

// The corners are fractions of s round c: s is the full width, and the height is 0.92 of it, from
// 0.5 above c to 0.42 below. At s = 26 that is 26 wide and about 24 tall.
Shape gem_shape(Vec2 c, float s) {
    return convex({c + Vec2(0, 0.5f) * s, c + Vec2(0.5f, 0.05f) * s, c + Vec2(0.28f, -0.42f) * s,
                   c + Vec2(-0.28f, -0.42f) * s, c + Vec2(-0.5f, 0.05f) * s});
}

void gem(Painter& p, Vec2 c, float s, Color body, Color light) {
    // The outline is a fixed 2.5 units whatever s is, and it lies outside the gem, so leave that
    // much room round it.
    p.fill(grow(gem_shape(c, s), 2.5f), kInk);
    p.fill(gem_shape(c, s), body);
    p.fill(convex({c + Vec2(0, 0.46f) * s, c + Vec2(0.22f, 0.05f) * s, c + Vec2(-0.22f, 0.05f) * s}), light);
}

Shape star(Vec2 c, float outer, float inner) {
    // Five points, each a triangle to the inner pentagon, and the pentagon.
    std::vector<Vec2> pentagon;
    // Starts as a shape that is far away from every point, so joining the first triangle to it
    // gives just that triangle.
    Shape s = [](Vec2) { return 1e9f; };
    for (int k = 0; k < 5; ++k) {
        // The first tip points straight up. Its inner corners lie 36 degrees to either side: for k
        // = 0 the tip is at 90 degrees with corners at 54 and 126, and for k = 1 at 162 with
        // corners at 126 and 198.
        const float a = kPi / 2 + 2 * kPi * k / 5;
        const float l = a - kPi / 5, r = a + kPi / 5;
        const Vec2 tip = c + outer * Vec2(std::cos(a), std::sin(a));
        const Vec2 il = c + inner * Vec2(std::cos(l), std::sin(l));
        const Vec2 ir = c + inner * Vec2(std::cos(r), std::sin(r));
        s = join(s, convex({tip, il, ir}));
        // Neighbouring triangles share a corner, so keeping only one per point collects each of
        // the pentagon's five corners once.
        pentagon.push_back(ir);
    }
    return join(s, convex(pentagon));
}

// ---- tabs ---------------------------------------------------------------

std::shared_ptr<zel::Sprite> tab(Color base, Color light, bool on) {
    Painter p(256, 96);
    face(p, {128, 50}, {124, 42}, 30, base, light);
    // The tab shown carries a bright edge along its foot.
    if (on) p.fill(rounded_box({128, 14}, {96, 3}, 3), Color{1, 1, 1, 0.85f});
    return p.sprite();
}

// The plate under a tab's word (the word itself is a label drawn with the
// font, so it can be translated): a soft glow behind the chosen tab's word,
// nothing behind the others.
std::shared_ptr<zel::Sprite> label(bool on) {
    Painter p(256, 64);
    if (on) p.fill(rounded_box({128, 32}, {118, 26}, 24), Color{1, 1, 1, 0.14f});
    return p.sprite();
}

// ---- items --------------------------------------------------------------

std::shared_ptr<zel::Sprite> item_frame() {
    Painter p(128, 128);
    p.fill(rounded_box({64, 62}, {62, 60}, 20), kShadow);
    p.fill(rounded_box({64, 65}, {62, 61}, 20), kNavyLight);
    // The face is smaller than the rim and sits 1 lower, leaving 4 units of rim at the sides, 5
    // above and 3 below.
    p.fill(rounded_box({64, 64}, {58, 57}, 17), kNavy);
    return p.sprite();
}

// A wheel of the skins' colours with a question mark: any of them.
std::shared_ptr<zel::Sprite> random_choice() {
    Painter p(128, 128);
    const Vec2 c{64, 64};
    p.fill(circle(c - Vec2(0, 3), 58), kShadow);
    p.shade([=](Vec2 q, float& cover) {
        const Vec2 d = q - c;
        // A soft edge one unit wide: full cover up to 57.5 from the centre, half at 58 and none
        // from 58.5.
        cover = std::clamp(0.5f - (glm::length(d) - 58), 0.0f, 1.0f);
        // Maps the angle from -pi..pi to 0..1, starting at the left, and the next line steps it
        // into six flat sectors: a turn of 0.4 gives floor(2.4) / 6, a hue of 0.33. Straight to
        // the left the turn is exactly 1, so the hue can reach 1 as well.
        const float turn = (std::atan2(d.y, d.x) + kPi) / (2 * kPi);
        const float t = std::floor(turn * 6) / 6;
        return paint::hsv(t, 0.65f, 0.95f);
    });
    p.fill(circle(c, 40), Color::rgb255(40, 48, 80));
    p.fill(ring(c, 58, 3), Color{1, 1, 1, 0.7f});
    const float cap = 50, weight = 11;
    const Vec2 origin = c - Vec2(stroke_text::width("?", cap, weight) / 2, cap / 2);
    p.fill(stroke_text::word("?", origin, cap, weight), kWhite);
    return p.sprite();
}

// Dark glass over the picture with a padlock on it; the shop shows it
// through the image's fill.
std::shared_ptr<zel::Sprite> lock() {
    Painter p(128, 128);
    // The same box and radius as the inner face in item_frame(), so the glass darkens the face and
    // leaves the rim bright. Keep the two in step.
    p.fill(rounded_box({64, 64}, {58, 57}, 17), Color{0.02f, 0.03f, 0.08f, 0.62f});
    const Vec2 c{64, 56};
    p.fill(cut(ring(c + Vec2(0, 16), 14, 7), box(c + Vec2(0, 4), {30, 16})), Color::rgb255(210, 216, 232));
    p.fill(rounded_box(c - Vec2(0, 2), {24, 19}, 6), Color::rgb255(236, 238, 246));
    p.fill(join(circle(c + Vec2(0, 1), 5), box(c - Vec2(0, 7), {2.5f, 6})), Color::rgb255(60, 66, 90));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> check() {
    Painter p(64, 64);
    p.fill(circle({32, 30}, 29), kShadow);
    p.fill(circle({32, 32}, 29), kWhite);
    p.fill(circle({32, 32}, 24), Color::rgb255(56, 190, 92));
    // Both strokes end at (28, 23), so their round ends merge into one corner.
    p.fill(join(capsule({19, 33}, {28, 23}, 4.5f), capsule({28, 23}, {45, 42}, 4.5f)), kWhite);
    return p.sprite();
}

// A dark pill with a gem at its left; the template writes the price beside it.
std::shared_ptr<zel::Sprite> price_tag() {
    Painter p(128, 44);
    // The gold pill is 3 units larger on every side than the dark one over it, which leaves a thin
    // gold edge.
    p.fill(rounded_box({64, 22}, {62, 20}, 20), Color::rgb255(255, 206, 70));
    p.fill(rounded_box({64, 22}, {59, 17}, 17), Color::rgb255(26, 30, 52));
    gem(p, {25, 22}, 26, Color::rgb255(30, 150, 220), Color::rgb255(140, 220, 255));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> level_frame() {
    Painter p(128, 128);
    p.fill(rounded_box({64, 62}, {62, 60}, 22), kShadow);
    // The rim has the same box and radius as in won_frame(), so one can replace the other without
    // the outline shifting.
    p.fill(rounded_box({64, 65}, {62, 61}, 22), Color::rgb255(92, 110, 168));
    p.fill(rounded_box({64, 64}, {58, 57}, 19), Color::rgb255(64, 80, 132));
    return p.sprite();
}

// A won level: a gold frame round a warmer face.
std::shared_ptr<zel::Sprite> won_frame() {
    Painter p(128, 128);
    p.fill(rounded_box({64, 62}, {62, 60}, 22), kShadow);
    p.fill(rounded_box({64, 65}, {62, 61}, 22), kGold);
    p.fill(rounded_box({64, 64}, {55, 54}, 17), Color::rgb255(200, 128, 30));
    p.fill(rounded_box({64, 64}, {51, 50}, 15), Color::rgb255(238, 160, 44));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> won_mark() {
    Painter p(64, 64);
    p.fill(grow(star({32, 30}, 28, 12), 3), kShadow);
    p.fill(grow(star({32, 32}, 28, 12), 3), kInk);
    p.fill(star({32, 32}, 28, 12), Color::rgb255(255, 226, 90));
    // A highlight at half the star's size, raised by 2 so that the light seems to come from above.
    p.fill(star({32, 34}, 14, 6), Color::rgb255(255, 248, 200));
    return p.sprite();
}

// ---- buttons ------------------------------------------------------------

std::shared_ptr<zel::Sprite> buy(bool enough) {
    Painter p(256, 96);
    if (enough)
        face(p, {128, 50}, {124, 42}, 40, Color::rgb255(38, 150, 60), Color::rgb255(76, 200, 92));
    else
        face(p, {128, 50}, {124, 42}, 40, Color::rgb255(96, 100, 116), Color::rgb255(136, 140, 156));
    gem(p, {58, 52}, 46, enough ? Color::rgb255(30, 150, 220) : Color::rgb255(150, 160, 176),
        enough ? Color::rgb255(140, 220, 255) : Color::rgb255(206, 212, 222));
    word(p, "500", {156, 52}, 38, 10, enough ? kWhite : Color::rgb255(214, 218, 228));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> back() {
    Painter p(256, 96);
    face(p, {128, 50}, {124, 42}, 40, Color::rgb255(214, 112, 24), Color::rgb255(250, 160, 50));
    // All three strokes start at the tip; the arrow ends at x = 76 plus its stroke, leaving the
    // rest of the face for the word.
    const Vec2 tip{40, 52};
    p.fill(join(capsule(tip, tip + Vec2(18, 18), 6), capsule(tip, tip + Vec2(18, -18), 6)), kWhite);
    p.fill(capsule(tip, tip + Vec2(36, 0), 6), kWhite);
    // The word is a label over the face (ShopPages), drawn with the font.
    return p.sprite();
}

std::shared_ptr<zel::Sprite> close() {
    Painter p(96, 96);
    p.fill(circle({48, 45}, 44), kShadow);
    p.fill(circle({48, 48}, 44), kWhite);
    p.fill(circle({48, 48}, 38), Color::rgb255(226, 70, 80));
    p.fill(join(capsule({34, 34}, {62, 62}, 6), capsule({34, 62}, {62, 34}, 6)), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> ok() {
    Painter p(256, 96);
    face(p, {128, 50}, {124, 42}, 40, Color::rgb255(38, 150, 60), Color::rgb255(76, 200, 92));
    return p.sprite();
}

// The lit disc the locked ball turns in front of.
std::shared_ptr<zel::Sprite> model_stage() {
    Painter p(256, 256);
    const Vec2 c{128, 128};
    p.shade([=](Vec2 q, float& cover) {
        const float r = glm::length(q - c);
        cover = std::clamp(0.5f - (r - 124), 0.0f, 1.0f);
        // The light is centred up and to the left of the disc's middle, at (108, 158), and fades
        // over 150 units. The middle, about 36 away, has t = 0.24 and a red of about 0.33; the far
        // edge lies some 160 away, so t is clamped to 1 there.
        const float t = std::clamp(glm::length(q - c - Vec2(-20, 30)) / 150, 0.0f, 1.0f);
        return Color{0.38f - 0.22f * t, 0.46f - 0.26f * t, 0.72f - 0.36f * t, 1};
    });
    p.fill(ring(c, 121, 5), Color{1, 1, 1, 0.35f});
    return p.sprite();
}


}  // namespace

void Register() {
    // The last path stands for the whole set, so a new picture must be added above it. It also
    // needs an entry in kAllPictures to be painted ahead of time.
    if (zel::Resources::has(kModelStage)) return;
    const Color shopOn = Color::rgb255(240, 150, 30), shopOnLight = Color::rgb255(255, 190, 70);
    const Color levelOn = Color::rgb255(40, 150, 230), levelOnLight = Color::rgb255(90, 190, 255);
    // The colours are captured by value because the function is kept by the store and can run
    // after Register() has returned.
    add_sprite(kShopTabOn, [=] { return tab(shopOn, shopOnLight, true); });
    add_sprite(kShopTabOff, [] { return tab(kNavy, kNavyLight, false); });
    add_sprite(kLevelTabOn, [=] { return tab(levelOn, levelOnLight, true); });
    add_sprite(kLevelTabOff, [] { return tab(kNavy, kNavyLight, false); });
    // The plates carry no words, so the four paths of each state share one drawing.
    for (const char* on : {kBallsLabelOn, kTubesLabelOn, kLevelsLabelOn, kTrialsLabelOn})
        add_sprite(on, [] { return label(true); });
    for (const char* off : {kBallsLabelOff, kTubesLabelOff, kLevelsLabelOff, kTrialsLabelOff})
        add_sprite(off, [] { return label(false); });
    add_sprite(kWonFrame, won_frame);
    add_sprite(kBuyButton, [] { return buy(true); });
    add_sprite(kBuyButtonShort, [] { return buy(false); });
    add_sprite(kItemFrame, item_frame);
    add_sprite(kRandom, random_choice);
    add_sprite(kLock, lock);
    add_sprite(kCheck, check);
    add_sprite(kPriceTag, price_tag);
    add_sprite(kLevelFrame, level_frame);
    add_sprite(kWonMark, won_mark);
    add_sprite(kBackButton, back);
    add_sprite(kCloseButton, close);
    add_sprite(kOkButton, ok);
    add_sprite(kModelStage, model_stage);  // last: Register() checks for it
}

std::shared_ptr<zel::Sprite> Load(const std::string& path) {
    Register();
    return zel::Resources::load<zel::Sprite>(path);
}

}  // namespace shop_art
