/*
 * Paints the sprites of the menu, dialogs and help pages from simple shapes at run time. Each
 * sprite function starts a Painter, lays fills over one another from back to front and returns the
 * finished sprite, so the order of the fills decides what stays visible. Shared helpers such as
 * the disc and the help field return a Painter that is already begun, for the caller to draw on.
 * Coordinates are canvas pixels with y growing upwards, which is why shadows sit at a lower y.
 * Register() ties each path to its drawing function and does nothing once the last path is
 * present.
 */
#include "content/menu/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/procedural/Painter.h"
#include "content/procedural/Shapes.h"
#include "platform/resources.h"

namespace menu_art {
namespace {

using namespace shapes;
using zel::Color;
using zel::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
const Color kWhite = Color::white();
const Color kShadow{0, 0, 0, 0.25f};

// Angles run anticlockwise from the right: 90 is straight up and -90 straight down, so polar(c,
// 38, 90) is c + (0, 38).
Vec2 polar(Vec2 c, float r, float degrees) {
    const float t = degrees * kPi / 180;
    return c + Vec2(std::cos(t), std::sin(t)) * r;
}

// A coloured disc with a soft rim and a lighter top, the face of the menu's
// round switches; the glyph goes on top in white.
Painter disc(Color base) {
    Painter p(128, 128);
    p.fill(circle({64, 60}, 60), kShadow);
    p.fill(circle({64, 64}, 60), paint::shade(base, 0.8f));
    // The face spans y 12 to 122 inside a rim of 4 to 124. The darker rim therefore shows 2 pixels
    // at the top and 8 at the bottom, which makes the disc look raised and lit from above.
    p.fill(circle({64, 67}, 55), base);
    p.fill(ring({64, 64}, 52, 3), Color{1, 1, 1, 0.35f});
    return p;
}

// Box sizes are half extents, so the magnet covers x 30 to 50 and the cone starts at 44. The
// overlap lets the two join without a seam.
Shape speaker() {
    return join(box({40, 64}, {10, 13}), convex({{44, 51}, {66, 32}, {66, 96}, {44, 77}}));
}

std::shared_ptr<zel::Sprite> sound_on() {
    Painter p = disc(Color::rgb255(64, 190, 110));
    p.fill(speaker(), kWhite);
    // Both waves are centred on the cone's mouth at x 66 and open 45 degrees either side of
    // straight right.
    p.fill(arc({66, 64}, 16, 6, -45, 45), kWhite);
    p.fill(arc({66, 64}, 30, 6, -45, 45), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> sound_off() {
    Painter p = disc(Color::rgb255(140, 146, 164));
    p.fill(speaker(), kWhite);
    // The cross takes the place of the sound waves, to the right of the cone's edge at 66, so the
    // speaker itself stays whole.
    p.fill(join(capsule({78, 50}, {102, 78}, 4.5f), capsule({78, 78}, {102, 50}, 4.5f)), kWhite);
    return p.sprite();
}

// The screen is cut out, not painted, so the disc's colour shows through. The hole sits 3 above
// the middle, which leaves 13 pixels of body below it and 7 above.
Shape phone() { return cut(rounded_box({64, 64}, {17, 30}, 7), rounded_box({64, 67}, {11, 20}, 2)); }

std::shared_ptr<zel::Sprite> shock_on() {
    Painter p = disc(Color::rgb255(250, 160, 50));
    p.fill(phone(), kWhite);
    p.fill(circle({64, 41}, 3), kWhite);
    // The left arcs are centred on 180 degrees and the right ones on 0. Each range is written from
    // its lower to its higher angle, so the left side uses 150 to 210 instead of wrapping round at
    // 180. The outer pair spans 50 degrees against 60 for the inner.
    for (float side : {-1.0f, 1.0f}) {
        p.fill(arc({64, 64}, 30, 5, side < 0 ? 150 : -30, side < 0 ? 210 : 30), kWhite);
        p.fill(arc({64, 64}, 42, 5, side < 0 ? 155 : -25, side < 0 ? 205 : 25), kWhite);
    }
    return p.sprite();
}

std::shared_ptr<zel::Sprite> shock_off() {
    Painter p = disc(Color::rgb255(140, 146, 164));
    p.fill(phone(), kWhite);
    p.fill(circle({64, 41}, 3), kWhite);
    // A wider stroke in the disc's own grey goes first and opens a gap in the phone, so the white
    // slash stays readable against the white body. In the other order the grey would cover the
    // slash. This grey must match the one given to disc().
    p.fill(capsule({34, 30}, {94, 98}, 5), Color::rgb255(140, 146, 164));
    p.fill(capsule({36, 34}, {92, 94}, 4), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> dot_current() {
    Painter p(32, 32);
    p.fill(circle({16, 15}, 13), kShadow);
    p.fill(circle({16, 16}, 13), Color::rgb255(255, 214, 90));
    return p.sprite();
}

// Drawn on the same 32 pixel canvas as the current dot, so swapping the two sprites changes the
// visible size, radius 9 against 13, without moving the centre.
std::shared_ptr<zel::Sprite> dot_other() {
    Painter p(32, 32);
    p.fill(circle({16, 16}, 9), Color{1, 1, 1, 0.45f});
    return p.sprite();
}

// The bars are soft dark bands, fading towards the middle of the screen so
// the tube shows through where they meet it.
std::shared_ptr<zel::Sprite> bar(bool top) {
    Painter p(8, 64);
    // The callback returns the colour and writes the coverage. Squaring keeps the inner part
    // faint: for the top bar, y 64 gives 1, y 32 gives 0.15 + 0.85 * 0.25 = 0.36 and y 0 gives
    // 0.15. The bottom bar mirrors this. Nothing depends on x, so the bar can be stretched
    // sideways.
    p.shade([=](Vec2 q, float& cover) {
        const float toward_edge = top ? q.y / 64 : 1 - q.y / 64;
        cover = 0.15f + 0.85f * toward_edge * toward_edge;
        return kWhite;
    });
    return p.sprite();
}

std::shared_ptr<zel::Sprite> pill() {
    Painter p(256, 96);
    p.fill(rounded_box({128, 44}, {124, 42}, 40), kShadow);
    // Grey under a white face, so one tint colours both and the lip comes out as a darker shade of
    // the face. The lip shows 13 pixels at the bottom and 3 at the top.
    p.fill(rounded_box({128, 50}, {124, 44}, 40), Color::rgb255(200, 200, 200));
    p.fill(rounded_box({128, 55}, {118, 36}, 34), kWhite);
    p.fill(rounded_box({128, 76}, {100, 8}, 8), Color{1, 1, 1, 0.35f});
    return p.sprite();
}

std::shared_ptr<zel::Sprite> play_icon() {
    Painter p(96, 96);
    // The triangle looks shifted right, but its centroid is at x 46.7, close to the canvas centre
    // of 48, so it appears balanced on a button.
    p.fill(convex({{30, 18}, {80, 48}, {30, 78}}), kWhite);
    return p.sprite();
}

// Three steps with a flag on the top one: the levels.
std::shared_ptr<zel::Sprite> levels_icon() {
    Painter p(96, 96);
    // All three steps stand on y 12, since each centre is raised by as much as its half height
    // grows: 24 - 12, 32 - 20 and 40 - 28. The tops come to 36, 52 and 68, and the pole starts
    // where the last one ends.
    p.fill(rounded_box({22, 24}, {12, 12}, 3), kWhite);
    p.fill(rounded_box({48, 32}, {12, 20}, 3), kWhite);
    p.fill(rounded_box({74, 40}, {12, 28}, 3), kWhite);
    p.fill(capsule({74, 70}, {74, 90}, 2.5f), kWhite);
    p.fill(convex({{76, 90}, {94, 84}, {76, 78}}), kWhite);
    return p.sprite();
}

// A shopping bag.
std::shared_ptr<zel::Sprite> shop_icon() {
    Painter p(96, 96);
    p.fill(rounded_box({48, 38}, {30, 28}, 6), kWhite);
    // The handle is a half ring centred on the bag's top edge, 38 + 28 = 66, so its ends meet the
    // bag.
    p.fill(arc({48, 66}, 14, 6, 0, 180), kWhite);
    p.fill(circle({36, 52}, 3.5f), Color::rgb255(150, 110, 230));
    p.fill(circle({60, 52}, 3.5f), Color::rgb255(150, 110, 230));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> settings_icon() {
    Painter p(96, 96);
    const Vec2 c{48, 48};
    // Eight teeth stand 45 degrees apart. Each starts at radius 26, inside the body's 28, so it
    // joins without a gap, and its round end reaches 38 + 7 = 45, still inside the 48 available.
    // The hub is cut through and stays transparent.
    Shape gear = circle(c, 28);
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * static_cast<float>(k);
        gear = join(gear, capsule(polar(c, 26, a), polar(c, 38, a), 7));
    }
    p.fill(cut(gear, circle(c, 12)), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> help_icon() {
    Painter p(96, 96);
    // The hook runs from the left over the top to -60 degrees, which is about (56.5, 45.3). The
    // next stroke starts at (56, 46) to carry on from there, so a change to the arc means moving
    // that point too.
    p.fill(arc({48, 60}, 17, 10, -60, 180), kWhite);
    p.fill(capsule({56, 46}, {48, 38}, 5), kWhite);
    p.fill(capsule({48, 38}, {48, 32}, 5), kWhite);
    p.fill(circle({48, 16}, 6.5f), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> close_icon() {
    Painter p(96, 96);
    p.fill(join(capsule({26, 26}, {70, 70}, 8), capsule({26, 70}, {70, 26}, 8)), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> back_icon() {
    Painter p(96, 96);
    p.fill(join(capsule({26, 48}, {72, 48}, 7), join(capsule({26, 48}, {48, 70}, 7), capsule({26, 48}, {48, 26}, 7))),
           kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> arrow_icon() {
    Painter p(96, 96);
    p.fill(join(capsule({38, 22}, {64, 48}, 8), capsule({64, 48}, {38, 74}, 8)), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> trophy_icon() {
    Painter p(96, 96);
    // The circle reaches down to y 40 and rounds off the cup under its straight sides. The stem
    // covers 20 to 40 and the foot 11 to 21, so the parts touch or overlap.
    p.fill(join(convex({{22, 84}, {74, 84}, {64, 48}, {32, 48}}), circle({48, 56}, 16)), kWhite);
    p.fill(arc({22, 70}, 10, 5, 90, 270), kWhite);
    p.fill(arc({74, 70}, 10, 5, -90, 90), kWhite);
    p.fill(box({48, 30}, {5, 10}), kWhite);
    p.fill(rounded_box({48, 16}, {18, 5}, 2), kWhite);
    return p.sprite();
}

// A ring with a bright head and a fading tail; the loading overlay turns it.
std::shared_ptr<zel::Sprite> spinner() {
    Painter p(128, 128);
    const Vec2 c{64, 64};
    p.shade([=](Vec2 q, float& cover) {
        const Vec2 d = q - c;
        // The band lies 8 either side of radius 46, from 38 to 54. Taking the signed distance from
        // 0.5 softens the edge over one pixel: coverage is 0.5 at radius 54 and 0 at 54.5.
        cover = std::clamp(0.5f - (std::abs(glm::length(d) - 46) - 8), 0.0f, 1.0f);
        // atan2 gives -0.5 to 0.5 of a turn. Adding 1 and taking the remainder makes that 0 to 1
        // anticlockwise from the right. Straight down is -0.25, so 0.75, with alpha 0.1 + 0.9 *
        // 0.75 = 0.775. The bright head meets the faint tail at angle 0.
        const float turn = std::fmod(std::atan2(d.y, d.x) / (2 * kPi) + 1.0f, 1.0f);
        return Color{1, 1, 1, 0.1f + 0.9f * turn};
    });
    return p.sprite();
}

// --- Help pictures: a 360 x 240 scene each, on a dark rounded field.

constexpr int kHelpW = 360, kHelpH = 240;
// The tube scenes place everything from this centre and radius. Balls and traps ride at kRingR -
// 26, which is 62.
const Vec2 kRing{180, 124};
constexpr float kRingR = 88;

Painter help_field() {
    Painter p(kHelpW, kHelpH);
    p.fill(rounded_box({180, 120}, {176, 116}, 28), Color::rgb255(24, 30, 52));
    return p;
}

// The tube seen end on: its wall as a ring of light bands.
void tube(Painter& p) {
    p.fill(ring(kRing, kRingR, 22), Color::rgb255(120, 170, 240));
    p.fill(ring(kRing, kRingR - 8, 4), Color::rgb255(175, 208, 255));
    // Painted over the ring, so these discs set where the wall ends on the inside. The smaller,
    // darker one gives the bore its depth.
    p.fill(circle(kRing, kRingR - 30), Color::rgb255(34, 44, 74));
    p.fill(circle(kRing, 26), Color::rgb255(20, 24, 40));
}

void ball(Painter& p, Vec2 at, float r, Color c) {
    p.fill(circle(at - Vec2(0, 2), r), kShadow);
    p.fill(circle(at, r), c);
    // The highlight's far edge lies about 0.8 of the radius from the centre, so it stays inside
    // the ball at any size.
    p.fill(circle(at + Vec2(-r * 0.35f, r * 0.35f), r * 0.3f), Color{1, 1, 1, 0.6f});
}

std::shared_ptr<zel::Sprite> help_steer() {
    Painter p = help_field();
    tube(p);
    const Vec2 at = polar(kRing, kRingR - 26, -90);
    ball(p, at, 18, Color::rgb255(255, 120, 60));
    // Arrows along the wall either way: the drag turns the ball round the tube.
    const Color gold = Color::rgb255(255, 214, 90);
    p.fill(arc(kRing, kRingR + 22, 8, 200, 245), gold);
    // The arrowhead's base crosses the arc's end from radius 96 to 124, and its tip lies 14
    // degrees further on at the arc's own radius of 110. The right arrow mirrors it about straight
    // down, where the ball sits.
    p.fill(convex({polar(kRing, kRingR + 8, 200), polar(kRing, kRingR + 36, 200), polar(kRing, kRingR + 22, 186)}),
           gold);
    p.fill(arc(kRing, kRingR + 22, 8, 295, 340), gold);
    p.fill(convex({polar(kRing, kRingR + 8, 340), polar(kRing, kRingR + 36, 340), polar(kRing, kRingR + 22, 354)}),
           gold);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> help_traps() {
    Painter p = help_field();
    tube(p);
    // A trap across part of the wall, the ball safely past it.
    const Color trap = Color::rgb255(227, 43, 85);
    // Circles of radius 16 step 4 degrees, about 4.3 pixels at radius 62, so they overlap into one
    // smooth curved band.
    for (float a = 150; a <= 250; a += 4) p.fill(circle(polar(kRing, kRingR - 26, a), 16), trap);
    ball(p, polar(kRing, kRingR - 26, -45), 18, Color::rgb255(255, 120, 60));
    // A cross on the trap: touching it ends the run.
    const Vec2 x = polar(kRing, kRingR - 26, 200);
    p.fill(join(capsule(x + Vec2(-11, -11), x + Vec2(11, 11), 4), capsule(x + Vec2(-11, 11), x + Vec2(11, -11), 4)),
           kWhite);
    return p.sprite();
}

// The points are fractions of s around c, with the tip at +1 and the flat base at -0.7, so c is
// not the middle of the height.
Shape gem_shape(Vec2 c, float s) {
    return convex({c + Vec2(0, 1.0f) * s, c + Vec2(0.9f, 0.35f) * s, c + Vec2(0.55f, -0.7f) * s,
                   c + Vec2(-0.55f, -0.7f) * s, c + Vec2(-0.9f, 0.35f) * s});
}

std::shared_ptr<zel::Sprite> help_pickups() {
    Painter p = help_field();
    // Left: the gate every segment ends with, a point for each one passed.
    p.fill(ring({110, 124}, 62, 12), Color::rgb255(96, 220, 120));
    p.fill(ring({110, 124}, 62, 4), Color::rgb255(200, 255, 210));
    ball(p, {110, 124}, 22, Color::rgb255(255, 120, 60));
    // Right: a gem, which goes to the balance.
    p.fill(gem_shape({262, 120}, 56), Color::rgb255(30, 150, 220));
    // The two facets use absolute coordinates fitted to the gem at (262, 120) with scale 56.
    // Moving or resizing the gem means changing them as well.
    p.fill(convex({{262, 172}, {294, 120}, {230, 120}}), Color::rgb255(110, 210, 255));
    p.fill(convex({{232, 84}, {236, 110}, {262, 110}, {252, 84}}), Color::rgb255(190, 240, 255));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> help_revive() {
    Painter p = help_field();
    // A heart with a play mark: a video for another life.
    const Color red = Color::rgb255(236, 72, 84);
    // The circles form the lobes, and the four-sided shape supplies the point at y 46 and fills
    // the middle between them.
    Shape heart = join(join(circle({150, 140}, 38), circle({210, 140}, 38)),
                       convex({{116, 122}, {180, 46}, {244, 122}, {180, 160}}));
    // The grown copy goes under the heart, so just its outer 4 pixels show, as a dark outline.
    // Painted later it would dim the red.
    p.fill(grow(heart, 4), Color{0, 0, 0, 0.3f});
    p.fill(heart, red);
    p.fill(convex({{166, 150}, {204, 124}, {166, 98}}), kWhite);
    // Four pips: at most four revives a run.
    for (int k = 0; k < 4; ++k)
        p.fill(circle({132.0f + 32.0f * static_cast<float>(k), 212}, 9), Color::rgb255(255, 214, 90));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> help_wheel() {
    Painter p = help_field();
    const Vec2 c{180, 112};
    static const Color kSector[8] = {
        Color::rgb255(236, 72, 84),  Color::rgb255(252, 186, 48), Color::rgb255(64, 180, 240),
        Color::rgb255(124, 210, 80), Color::rgb255(168, 96, 224), Color::rgb255(252, 130, 60),
        Color::rgb255(40, 200, 170), Color::rgb255(244, 110, 170),
    };
    p.fill(circle(c, 90), Color::rgb255(60, 40, 30));
    // This disc has radius 82 over a brown one of 90, which leaves an 8 pixel rim.
    p.shade([=](Vec2 q, float& cover) {
        const Vec2 d = q - c;
        cover = std::clamp(0.5f - (glm::length(d) - 82), 0.0f, 1.0f);
        const float turn = std::fmod(std::atan2(d.y, d.x) / (2 * kPi) + 1.0f, 1.0f);
        // Sectors run anticlockwise from the right, an eighth of a turn each: straight up is turn
        // 0.25, which gives index 2. The min keeps the index inside the table's eight entries, so
        // the factor 8, the limit 7 and the table size must change together.
        return kSector[std::min(7, static_cast<int>(turn * 8))];
    });
    p.fill(circle(c, 18), Color::rgb255(240, 80, 80));
    // The pointer's tip at y 196 dips 6 pixels into the wheel, whose top is at 202, so it has to
    // be painted after it.
    p.fill(convex({{166, 226}, {180, 196}, {194, 226}}), Color::rgb255(255, 220, 70));
    return p.sprite();
}


}  // namespace

// The page and button builders call this each time they run, so a repeat call costs one lookup. A
// new picture goes above the kSpinner line, or the check could pass before it is registered.
void Register() {
    if (zel::Resources::has(kSpinner)) return;
    add_sprite(kSoundOn, sound_on);
    add_sprite(kSoundOff, sound_off);
    add_sprite(kShockOn, shock_on);
    add_sprite(kShockOff, shock_off);
    add_sprite(kDotCurrent, dot_current);
    add_sprite(kDotOther, dot_other);
    add_sprite(kTopBar, [] { return bar(true); });
    add_sprite(kBottomBar, [] { return bar(false); });
    add_sprite(kPill, pill);
    add_sprite(kPlayIcon, play_icon);
    add_sprite(kLevelsIcon, levels_icon);
    add_sprite(kShopIcon, shop_icon);
    add_sprite(kSettingsIcon, settings_icon);
    add_sprite(kHelpIcon, help_icon);
    add_sprite(kCloseIcon, close_icon);
    add_sprite(kBackIcon, back_icon);
    add_sprite(kArrowIcon, arrow_icon);
    add_sprite(kTrophyIcon, trophy_icon);
    add_sprite(kHelpSteer, help_steer);
    add_sprite(kHelpTraps, help_traps);
    add_sprite(kHelpPickups, help_pickups);
    add_sprite(kHelpRevive, help_revive);
    add_sprite(kHelpWheel, help_wheel);
    add_sprite(kSpinner, spinner);  // last: Register() checks for it
}

}  // namespace menu_art
