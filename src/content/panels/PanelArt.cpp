/*
 * Paints the panels' pictures in code and hands them out as sprites by path. A painter function
 * typically opens a Painter of fixed pixel size, fills shapes onto it in order, later ones
 * covering earlier ones, and returns the sprite. Register() ties these functions to their paths in
 * the resource store, and Load() calls it before looking a path up, so callers need no setup step.
 * Card() works apart from that set: it adds one store entry per requested size, with the size in
 * the path. Coordinates are pixels with y growing upwards.
 */
#include "content/panels/PanelArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "content/procedural/Shapes.h"
#include "platform/resources.h"
#include "platform/scene/texture.h"

namespace panel_art {
namespace {

using zel::Color;
using zel::Vec2;

using namespace shapes;

const Color kWhite = Color::white();
// Drawn before a face and a few pixels lower, so it shows only along the bottom as a soft drop
// shadow.
const Color kShadow{0, 0, 0, 0.25f};

// A wide button face: a darker rim under a lighter top, as a pressed-in pill.
Painter button_face(Color base, Color light) {
    Painter p(256, 96);
    // The three pills step upwards: shadow from y 2 to 90, base from 6 to 94, light from 22 to 90.
    // That leaves 16 pixels of rim under the light part and 4 above it.
    p.fill(rounded_box({128, 46}, {124, 44}, 40), kShadow);
    p.fill(rounded_box({128, 50}, {124, 44}, 40), base);
    p.fill(rounded_box({128, 56}, {116, 34}, 32), light);
    return p;
}

std::shared_ptr<zel::Sprite> revive_button() {
    Painter p = button_face(Color::rgb255(38, 150, 60), Color::rgb255(76, 200, 92));
    // A heart beside a play mark: a second life.
    Shape heart = join(join(circle({86, 62}, 15), circle({112, 62}, 15)), convex({{73, 54}, {99, 26}, {125, 54}, {99, 66}}));
    p.fill(heart, kWhite);
    p.fill(convex({{146, 30}, {190, 55}, {146, 80}}), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> home_button() {
    Painter p = button_face(Color::rgb255(214, 112, 24), Color::rgb255(250, 160, 50));
    Shape roof = convex({{86, 58}, {128, 84}, {170, 58}});
    // The door runs from y 23 to 45 and the wall starts at 24, so the cut goes through the bottom
    // edge and leaves no strip under the door. The wall's top at 60 reaches past the roof's base
    // at 58, so no gap shows.
    Shape body = cut(box({128, 42}, {30, 18}), box({128, 34}, {8, 11}));
    p.fill(join(roof, body), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> card_of(int w, int h, float radius) {
    Painter p(w, h);
    // Both boxes stay 2 pixels inside the picture. For h = 128 the shadow covers y 2 to 122 and
    // the white face 4 to 126, so 2 pixels of shadow show below it.
    const Vec2 c{w / 2.0f, h / 2.0f}, half{w / 2.0f - 2, h / 2.0f - 2};
    p.fill(rounded_box(c - Vec2(0, 2), half - Vec2(0, 2), radius), kShadow);
    p.fill(rounded_box(c + Vec2(0, 1), half - Vec2(0, 1), radius), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> card() { return card_of(128, 128, 24); }

std::shared_ptr<zel::Sprite> solid_pixel() {
    auto tex = std::make_shared<zel::Texture>(1, 1, kWhite);
    return zel::Sprite::from_texture(tex);
}

std::shared_ptr<zel::Sprite> round_button() {
    Painter p(128, 128);
    p.fill(circle({64, 60}, 60), kShadow);
    p.fill(circle({64, 64}, 60), kWhite);
    p.fill(ring({64, 64}, 52, 4), Color{1, 1, 1, 0.6f});
    return p.sprite();
}

std::shared_ptr<zel::Sprite> level_up_icon() {
    Painter p(96, 96);
    p.fill(join(convex({{18, 50}, {48, 84}, {78, 50}}), box({48, 32}, {14, 20})), kWhite);
    p.fill(box({48, 8}, {26, 4}), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> share_icon() {
    Painter p(96, 96);
    Vec2 a{26, 48}, b{70, 74}, c{70, 22};
    p.fill(join(capsule(a, b, 5), capsule(a, c, 5)), kWhite);
    p.fill(join(join(circle(a, 13), circle(b, 13)), circle(c, 13)), kWhite);
    return p.sprite();
}

std::shared_ptr<zel::Sprite> wheel_icon() {
    Painter p(96, 96);
    const Vec2 c{48, 46};
    p.fill(ring(c, 34, 8), kWhite);
    // Each capsule crosses the wheel through its centre, so four of them, 45 degrees apart, make
    // eight spokes.
    for (int k = 0; k < 4; ++k) {
        float t = static_cast<float>(k) * std::numbers::pi_v<float> / 4;
        Vec2 d{std::cos(t) * 32, std::sin(t) * 32};
        p.fill(capsule(c - d, c + d, 3), kWhite);
    }
    p.fill(convex({{40, 92}, {48, 76}, {56, 92}}), kWhite);
    return p.sprite();
}

// A gold ring round the wheel entry that calls the eye to it, until a
// level-up takes it away (the level's own burst has the stage then).
std::shared_ptr<zel::Sprite> wheel_cover() {
    Painter p(128, 128);
    const Vec2 c{64, 64};
    p.fill(ring(c, 58, 7), Color::rgb255(255, 214, 90));
    p.fill(ring(c, 58, 2), Color::rgb255(255, 248, 200));
    // Four sparkles on the ring.
    for (int k = 0; k < 4; ++k) {
        // Starting at 45 degrees keeps the sparkles inside the picture: on a diagonal the centre
        // is about 41 pixels out on each axis, so a 9-pixel arm ends near 114 of 128. On an axis
        // it would reach 64 + 58 + 9 = 131 and be cut off.
        const float t = (45.0f + 90.0f * static_cast<float>(k)) * std::numbers::pi_v<float> / 180;
        const Vec2 at = c + Vec2(std::cos(t), std::sin(t)) * 58.0f;
        p.fill(convex({at + Vec2(0, 9), at + Vec2(2.5f, 0), at + Vec2(0, -9), at + Vec2(-2.5f, 0)}), kWhite);
        p.fill(convex({at + Vec2(9, 0), at + Vec2(0, 2.5f), at + Vec2(-9, 0), at + Vec2(0, -2.5f)}), kWhite);
    }
    return p.sprite();
}

// Rays of light behind the new level.
std::shared_ptr<zel::Sprite> level_burst() {
    Painter p(256, 256);
    const Vec2 c{128, 128};
    p.shade([=](Vec2 q, float& cover) {
        Vec2 d = q - c;
        // Distance as a share of 124 pixels, so the light has faded out 4 pixels short of the
        // picture's sides.
        float r = glm::length(d) / 124;
        float angle = std::atan2(d.y, d.x);
        // Swings between 0 and 1 twelve times round the circle, one ray each time. The factor must
        // stay a whole number, or a seam would show where atan2 jumps from pi to -pi.
        float ray = 0.5f + 0.5f * std::cos(angle * 12);
        // Clear round the middle, where the number stands.
        const float open = std::clamp((r - 0.3f) / 0.2f, 0.0f, 1.0f);
        // Fade towards the rim, times ray strength from 0.35 to 1, times the clear middle. At r =
        // 0.5 the fade is 0.8 and open is 1, so the crest of a ray gets 0.8 and the gap between
        // rays 0.28.
        cover = std::clamp((1 - r) * 1.6f, 0.0f, 1.0f) * (0.35f + 0.65f * ray) * open;
        return Color{1.0f, 0.9f, 0.35f, 1};
    });
    return p.sprite();
}

std::shared_ptr<zel::Sprite> bar() {
    Painter p(128, 32);
    // The radius equals half the height, so the ends are full half circles.
    p.fill(rounded_box({64, 16}, {62, 14}, 14), kWhite);
    return p.sprite();
}

// Sector k is centred 45k degrees clockwise from the top, so turning the
// wheel 45k degrees counter-clockwise brings it under the pointer.
std::shared_ptr<zel::Sprite> wheel() {
    constexpr int kSize = 512;
    constexpr float kPi = std::numbers::pi_v<float>;
    const Vec2 c{kSize / 2.0f, kSize / 2.0f};
    const float r = kSize / 2.0f - 6;
    static const Color kSector[8] = {
        Color::rgb255(236, 72, 84),  Color::rgb255(252, 186, 48), Color::rgb255(64, 180, 240),
        Color::rgb255(124, 210, 80), Color::rgb255(168, 96, 224), Color::rgb255(252, 130, 60),
        Color::rgb255(40, 200, 170), Color::rgb255(244, 110, 170),
    };
    Painter p(kSize, kSize);
    // The radii nest: this dark disc reaches 254, the colours stop at 240, and the beads sit at
    // 249 on the rim left between.
    p.fill(circle(c, r + 4), Color::rgb255(60, 40, 30));
    p.shade([=](Vec2 q, float& cover) {
        Vec2 d = q - c;
        cover = std::clamp(0.5f - (glm::length(d) - (r - 10)), 0.0f, 1.0f);
        // atan2 counts counter-clockwise from the right; 90 minus it counts clockwise from the
        // top. The 22.5 puts sector 0 astride the top, and the 360 keeps fmod's input positive. A
        // point straight right gives 472.5, wrapped to 112.5, so k = 2, the sector centred at 90
        // degrees.
        float clockwise_from_top = std::fmod(90.0f - std::atan2(d.y, d.x) * 180 / kPi + 360.0f + 22.5f, 360.0f);
        // Keeps the index inside the eight colours should rounding bring the quotient up to 8.
        int k = std::min(7, static_cast<int>(clockwise_from_top / 45));
        return kSector[k];
    });
    // White lines go on the borders, half a sector past each centre, and a bead goes on the rim at
    // each centre.
    for (int k = 0; k < 8; ++k) {
        float t = (90.0f - (45.0f * k + 22.5f)) * kPi / 180;
        p.fill(capsule(c, c + Vec2(std::cos(t), std::sin(t)) * (r - 10), 2.5f), kWhite);
        float m = (90.0f - 45.0f * k) * kPi / 180;
        p.fill(circle(c + Vec2(std::cos(m), std::sin(m)) * (r - 1), 4), Color::rgb255(255, 236, 160));
    }
    return p.sprite();
}

std::shared_ptr<zel::Sprite> pointer() {
    Painter p(64, 80);
    // Both triangles have their tip at the bottom, so the picture points down.
    p.fill(convex({{6, 76}, {32, 6}, {58, 76}}), Color::rgb255(60, 40, 30));
    p.fill(convex({{14, 72}, {32, 20}, {50, 72}}), Color::rgb255(255, 220, 70));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> hub() {
    Painter p(160, 160);
    p.fill(circle({80, 76}, 76), kShadow);
    p.fill(circle({80, 80}, 76), Color::rgb255(200, 40, 50));
    p.fill(circle({80, 86}, 62), Color::rgb255(240, 80, 80));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> gem() {
    Painter p(96, 96);
    Shape outline = convex({{48, 6}, {90, 58}, {72, 82}, {24, 82}, {6, 58}});
    p.fill(outline, Color::rgb255(30, 150, 220));
    p.fill(convex({{48, 10}, {70, 58}, {26, 58}}), Color::rgb255(110, 210, 255));
    p.fill(convex({{24, 80}, {26, 62}, {48, 62}, {40, 80}}), Color::rgb255(190, 240, 255));
    return p.sprite();
}

std::shared_ptr<zel::Sprite> double_button() {
    Painter p = button_face(Color::rgb255(150, 60, 200), Color::rgb255(196, 110, 240));
    // Two gems, one behind the other: the prize again.
    auto gem_at = [&](float x, float y, Color c) {
        p.fill(convex({{x, y - 24}, {x + 22, y + 4}, {x + 12, y + 18}, {x - 12, y + 18}, {x - 22, y + 4}}), c);
    };
    // Left of the middle: the button's label says "x2" on the right.
    gem_at(78, 56, Color{1, 1, 1, 0.55f});
    // Drawn second, so it covers the faint gem where they overlap. Together they span x 56 to 126,
    // just short of the middle at 128.
    gem_at(104, 50, kWhite);
    return p.sprite();
}

// A hand pointing up with its index finger, the drag hint of a level's
// start. A dark edge keeps it readable on the palest tube.
std::shared_ptr<zel::Sprite> finger() {
    Painter p(128, 160);
    const Shape index = capsule({54, 96}, {54, 144}, 13);
    const Shape palm = rounded_box({66, 60}, {34, 34}, 16);
    const Shape knuckles =
        join(join(capsule({76, 80}, {76, 96}, 11.5f), capsule({95, 78}, {95, 92}, 10.5f)),
             capsule({111, 68}, {110, 84}, 9));
    const Shape thumb = capsule({38, 56}, {17, 84}, 11);
    const Shape hand = join(join(index, palm), join(knuckles, thumb));
    const Shape cuff = rounded_box({66, 18}, {30, 12}, 5);
    const Shape all = join(hand, cuff);
    const Color outline = Color::rgb255(40, 44, 62);
    // A shape gives the signed distance to its edge, negative inside, so taking 4 off grows the
    // silhouette by 4 pixels. It is painted first; the hand and cuff then cover all but that
    // border.
    p.fill([=](Vec2 q) { return all(q) - 4; }, outline);
    p.fill(hand, kWhite);
    // The bent fingers and the thumb a shade darker, so the pointing finger stands out.
    p.fill(cut(knuckles, index), Color::rgb255(226, 230, 238));
    // Keeps the part of the thumb outside the palm, plus 1 pixel inside the palm's edge so that no
    // seam shows.
    p.fill([=](Vec2 q) { return std::max(thumb(q), -palm(q) - 1); }, Color::rgb255(226, 230, 238));
    p.fill(cuff, Color::rgb255(60, 150, 240));
    // A nail on the tip.
    p.fill(rounded_box({54, 140}, {6, 6}, 5), Color::rgb255(236, 236, 244));
    return p.sprite();
}


}  // namespace

void Register() {
    // One lookup answers for the whole set, which holds only while new pictures are added above
    // the kWheel entry.
    if (zel::Resources::has(kWheel)) return;
    add_sprite(kReviveButton, revive_button);
    add_sprite(kHomeButton, home_button);
    add_sprite(kCard, card);
    add_sprite(kMask, solid_pixel);
    add_sprite(kRoundButton, round_button);
    add_sprite(kLevelUpIcon, level_up_icon);
    add_sprite(kShareIcon, share_icon);
    add_sprite(kWheelIcon, wheel_icon);
    add_sprite(kWheelCover, wheel_cover);
    add_sprite(kLevelBurst, level_burst);
    add_sprite(kBar, bar);
    add_sprite(kPointer, pointer);
    add_sprite(kHub, hub);
    add_sprite(kGem, gem);
    add_sprite(kDoubleButton, double_button);
    add_sprite(kFinger, finger);
    add_sprite(kWheel, wheel);  // last: Register() checks for it
}

std::shared_ptr<zel::Sprite> Card(int w, int h) {
    // Clamped before the path is built, so sizes past the limits share an entry: 3000 x 10 becomes
    // card_2048x16.
    w = std::clamp(w, 16, 2048);
    h = std::clamp(h, 16, 2048);
    const std::string path = std::string(kCard) + "_" + std::to_string(w) + "x" + std::to_string(h);
    // Only the first request for a size adds an entry. The lambda holds copies of the size and
    // path, so it does not depend on this call's locals.
    if (!zel::Resources::has(path))
        zel::Resources::add_asset(path, [w, h, path] {
            // At most 30 percent of the shorter side, so small cards keep a straight edge between
            // corners: 180 x 60 gets 18, while 480 x 400 would get 120 and is held to 40.
            const float radius = std::min(40.0f, std::min(w, h) * 0.3f);
            std::shared_ptr<zel::Sprite> s = card_of(w, h, radius);
            s->name = path;
            return s;
        });
    return zel::Resources::load<zel::Sprite>(path);
}

std::shared_ptr<zel::Sprite> Load(const std::string& path) {
    Register();
    return zel::Resources::load<zel::Sprite>(path);
}

}  // namespace panel_art
