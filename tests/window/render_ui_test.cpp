// The interface pass, drawn offscreen over a plain camera and read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"

using namespace zel;
using namespace render_test;

namespace {

// Draws canvases, images, masks and texts through the renderer into an offscreen frame and
// compares the pixels read back with worked-out positions and colours. The fixture puts a camera
// with a plain sky behind one canvas whose units are screen pixels, so whatever differs from the
// sky was drawn by the interface. A test adds widgets, calls draw(), then reads single pixels,
// counts those unlike the sky or takes the box round them. Those reads show the last draw() only,
// so a changed widget needs another one first. Tests that need letters skip when the font file is
// absent.
const Color kSky = Color::rgb255(20, 40, 200);
const Rgba kSkyPx = rgba(kSky);

bool have_fonts() { return std::filesystem::exists(std::string(render::kDefaultFontDir) + "/DejaVuSans.ttf"); }

class UiDraw : public RenderFixture {
protected:
    Canvas* canvas = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        // A skip or a fatal failure in the base SetUp() only returns from that function, so
        // without this check the lines below would still run with no working renderer.
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject::create("Camera")->add_component<Camera>()->background_color = kSky;
        canvas = make_canvas("Canvas");
    }
    // The text measure is static and outlives the fixture, so the one the renderer installed is
    // taken out again before the next test.
    void TearDown() override { Text::set_measure({}); }

    Canvas* make_canvas(const std::string& name) {
        auto* c = GameObject::create(name)->add_component<Canvas>();
        c->scale_mode = ScaleMode::ConstantPixelSize;  // canvas units are screen pixels
        return c;
    }
    // rect in the parent's units from its bottom-left corner.
    template <class G>
    G* add(const std::string& name, Rect rect, Transform* parent = nullptr) {
        auto* go = GameObject::create(name, parent ? parent : &canvas->transform());
        auto* g = go->add_component<G>();
        auto* rt = go->get_component<RectTransform>();
        // With both anchors and the pivot at the bottom-left corner, size_delta is the plain size
        // and the anchored position is that corner. The rect {40, 30, 80, 60} thus covers x 40 to
        // 119 and y 30 to 89.
        rt->anchor_min = rt->anchor_max = {0, 0};
        rt->pivot = {0, 0};
        rt->size_delta = rect.size();
        rt->set_anchored_position(rect.min());
        return g;
    }
    // The box holding every pixel unlike the sky, as x0, y0, x1, y1 (inclusive).
    std::array<int, 4> ink_box() const {
        // The box starts inside out, so the first differing pixel sets all four sides. On a frame
        // of bare sky the upper corner stays at -1, which callers can test for.
        std::array<int, 4> box{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!close(at(x, y), kSkyPx, 8)) {
                    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
                }
        return box;
    }
};

TEST_F(UiDraw, ImagesCoverTheirRectExactlyAndReadTopRowFirst) {
    add<Image>("Red", {40, 30, 80, 60})->set_color(Color(1, 0, 0, 1));
    // This image fills the top-left corner of the frame, so finding its green in the first bytes
    // proves that the buffer begins with the top row, although at() counts y from the bottom.
    add<Image>("Top", {0, 110, 10, 10})->set_color(Color(0, 1, 0, 1));
    draw();
    EXPECT_TRUE(close(at(40, 30), {255, 0, 0, 255})) << str(at(40, 30));
    // The last covered pixel is 40 + 80 - 1 = 119 across and 30 + 60 - 1 = 89 up. One step further
    // must already be sky, which catches an image that is a pixel too large or shifted.
    EXPECT_TRUE(close(at(119, 89), {255, 0, 0, 255})) << str(at(119, 89));
    EXPECT_TRUE(close(at(39, 30), kSkyPx)) << str(at(39, 30));
    EXPECT_TRUE(close(at(120, 89), kSkyPx));
    EXPECT_TRUE(close(at(40, 90), kSkyPx));
    EXPECT_TRUE(close(at(40, 29), kSkyPx));
    // The first bytes are the top-left pixel.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[2], 0);
}

TEST_F(UiDraw, SpritesShowTheirRegionTintedAndHalfClearImagesBlend) {
    auto tex = std::make_shared<Texture>(2, 1);
    // Point filtering keeps the two texels apart; smoothing would bleed the green one into the
    // blue one near the sprite's edge.
    tex->filter = FilterMode::Point;
    tex->set_pixel(0, 0, Color(0, 1, 0, 1));
    tex->set_pixel(1, 0, Color(0, 0, 1, 1));
    Image* img = add<Image>("Sprite", {20, 20, 40, 40});
    // The region starts at x 1, so it takes only the blue texel. The half tint then turns 255 into
    // about 128.
    img->set_sprite(std::make_shared<Sprite>(tex, Rect(1, 0, 1, 1)));
    img->set_tint(Color(0.5f, 0.5f, 0.5f, 1));
    Image* glass = add<Image>("Glass", {100, 20, 40, 40});
    glass->set_color(Color(1, 0, 0, 0.5f));
    draw();
    EXPECT_TRUE(close(at(25, 25), {0, 0, 128, 255}, 3)) << str(at(25, 25));
    EXPECT_TRUE(close(at(55, 55), {0, 0, 128, 255}, 3)) << str(at(55, 55));
    // Half-clear red over the sky (20, 40, 200) averages to (137, 20, 100), and the frame itself
    // stays opaque.
    const Rgba mixed{(255 + kSkyPx.r) / 2, kSkyPx.g / 2, kSkyPx.b / 2, 255};
    EXPECT_TRUE(close(at(120, 40), mixed, 3)) << str(at(120, 40));
}

TEST_F(UiDraw, FilledImagesDrawOnlyTheirFill) {
    Image* bar = add<Image>("Bar", {0, 0, 160, 120});
    bar->set_color(Color(1, 0, 0, 1));
    bar->type = ImageType::Filled;
    bar->fill_method = FillMethod::Horizontal;
    // A quarter of 160 is 40, so the fill ends between the samples at 38 and 42, each about two
    // pixels clear of the edge.
    bar->set_fill_amount(0.25f);
    draw();
    EXPECT_TRUE(close(at(5, 60), {255, 0, 0, 255}));
    EXPECT_TRUE(close(at(38, 60), {255, 0, 0, 255}));
    EXPECT_TRUE(close(at(42, 60), kSkyPx)) << str(at(42, 60));
    bar->set_fill_amount(0);
    draw();
    EXPECT_TRUE(close(at(5, 60), kSkyPx));
}

TEST_F(UiDraw, MasksClipImagesAndTexts) {
    Image* frame = add<Image>("Mask", {40, 30, 40, 40});
    frame->set_color(Color(0, 0, 0, 0));
    frame->game_object()->add_component<RectMask>();
    // In screen pixels the child runs from 20 to 139 across and 10 to 89 up, past the mask's 40 to
    // 79 and 30 to 69. The frame image is fully clear, so the yellow seen can only come from the
    // child.
    Image* inner = add<Image>("Inner", {-20, -20, 120, 80}, &frame->transform());
    inner->set_color(Color(1, 1, 0, 1));
    draw();
    EXPECT_TRUE(close(at(45, 35), {255, 255, 0, 255}));
    EXPECT_TRUE(close(at(79, 69), {255, 255, 0, 255}));
    EXPECT_EQ(count_unlike(kSkyPx, 0, 0, kWidth, 30), 0);
    EXPECT_EQ(count_unlike(kSkyPx, 80, 0, kWidth, kHeight), 0);
    EXPECT_EQ(count_unlike(kSkyPx, 0, 70, kWidth, kHeight), 0);

    // A mask that shows nothing hides all below it.
    frame->rect_transform()->size_delta = {0, 0};
    draw();
    EXPECT_EQ(count_unlike(kSkyPx, 0, 0, kWidth, kHeight), 0);
}

TEST_F(UiDraw, HigherSortingOrderDrawsOnTopWhateverTheHierarchy) {
    canvas->sorting_order = 5;
    add<Image>("Red", {0, 0, 160, 120})->set_color(Color(1, 0, 0, 1));
    // This canvas is made after the first one and would cover it if creation order decided. Order
    // 5 on the first must beat that, and raising this one to 6 must turn the result round.
    Canvas* later = make_canvas("Later");
    auto* go = GameObject::create("Blue", &later->transform());
    go->add_component<Image>()->set_color(Color(0, 0, 1, 1));
    go->get_component<RectTransform>()->stretch_to_parent();
    draw();
    EXPECT_TRUE(close(at(80, 60), {255, 0, 0, 255})) << str(at(80, 60));
    later->sorting_order = 6;
    draw();
    EXPECT_TRUE(close(at(80, 60), {0, 0, 255, 255})) << str(at(80, 60));
}

TEST_F(UiDraw, TheInterfaceScreenIsStretchedOntoTheDrawnPixels) {
    // The interface believes in a screen half as wide and high as the frame, so its units come out
    // doubled: 10 lands on pixel 20, and the far edge at 30 ends on pixel 59.
    world.input().set_screen_size({kWidth / 2, kHeight / 2});
    add<Image>("Red", {10, 10, 20, 20})->set_color(Color(1, 0, 0, 1));
    draw();
    auto box = ink_box();
    EXPECT_EQ(box, (std::array<int, 4>{20, 20, 59, 59}));
}

TEST_F(UiDraw, TextDrawsGlyphsWhereItsLayoutPutsThem) {
    if (!have_fonts()) GTEST_SKIP() << "no DejaVu fonts";
    // init() installed the font's measure; it tells narrow from wide letters.
    EXPECT_LT(Text::measure("iiii", 20), Text::measure("WWWW", 20) * 0.5f);

    Text* label = add<Text>("Label", {10, 40, 140, 40});
    label->set_text("Zelvrin");
    label->font_size = 24;
    label->alignment = TextAnchor::MiddleCenter;
    label->set_color(Color(1, 1, 1, 1));
    draw();
    auto box = ink_box();
    ASSERT_GE(box[2], 0) << "no text drawn";
    EXPECT_GT(count_unlike(kSkyPx, 10, 40, 150, 80), 60);
    // The ink lies inside the label and spans what the layout measured.
    EXPECT_GE(box[0], 10);
    EXPECT_LE(box[2], 150);
    EXPECT_GE(box[1], 40);
    EXPECT_LE(box[3], 80);
    const float width = Text::measure("Zelvrin", 24);
    // Both ends of the box are inclusive, so the width needs the extra 1, and so does the centre:
    // ink from 40 to 119 is 80 wide and centred on 80, the middle of a label from 10 to 150.
    EXPECT_NEAR(static_cast<float>(box[2] - box[0] + 1), width, 4.0f);
    EXPECT_NEAR((box[0] + box[2] + 1) / 2.0f, 80.0f, 2.0f);

    // Bold is wider but stays centred.
    label->font_style = FontStyle::Bold;
    draw();
    auto bold = ink_box();
    EXPECT_GT(bold[2] - bold[0], box[2] - box[0]);
    EXPECT_NEAR((bold[0] + bold[2] + 1) / 2.0f, 80.0f, 2.0f);
}

TEST_F(UiDraw, TextWrapsAsMeasuredAndIsClipped) {
    if (!have_fonts()) GTEST_SKIP() << "no DejaVu fonts";
    Image* frame = add<Image>("Mask", {0, 0, 80, 120});
    frame->set_color(Color(0, 0, 0, 0));
    frame->game_object()->add_component<RectMask>();
    // The label is twice as wide as the mask. It wraps at its own 160 while the mask cuts the
    // drawing at 80, so wrapping and clipping are tested apart.
    Text* label = add<Text>("Label", {0, 0, 160, 120}, &frame->transform());
    label->set_text("Wide words that wrap here");
    label->font_size = 16;
    label->set_color(Color(1, 1, 1, 1));
    draw();
    EXPECT_GT(count_unlike(kSkyPx, 0, 0, 80, 120), 30);
    EXPECT_EQ(count_unlike(kSkyPx, 80, 0, kWidth, kHeight), 0);
    // Two lines at 160 wide; the second starts below the first line's box.
    ASSERT_EQ(label->layout().size(), 2u);
    // The first line hangs from the top at 120, so anything lower than one line height beneath
    // that belongs to the second line.
    const int second_top = 120 - static_cast<int>(label->line_height());
    EXPECT_GT(count_unlike(kSkyPx, 0, 0, 80, second_top - 1), 10);
}

TEST_F(UiDraw, TextGrowingUnderATweenBakesOnlyAFewSizes) {
    if (!have_fonts()) GTEST_SKIP() << "no DejaVu fonts";
    Text* label = add<Text>("Label", {0, 0, 80, 30});
    label->set_text("Score");
    label->font_size = 20;
    label->alignment = TextAnchor::LowerLeft;  // stays in view as it grows
    int baked = 0;
    for (int i = 0; i <= 100; ++i) {
        const float s = 1.0f + 5.0f * static_cast<float>(i) / 100.0f;  // 20 to 120 pixels tall
        label->transform().set_local_scale({s, s, 1});
        draw();
        // The count covers one draw only, so it is summed over the 101 frames. With five different
        // letters, the bounds below mean more than 10 and fewer than 40 baked sizes.
        baked += renderer.stats().glyphs_baked;
    }
    EXPECT_GT(baked, 5 * 10);
    EXPECT_LT(baked, 5 * 40) << "a new bitmap set for every pixel size would be about " << 5 * 100;
    EXPECT_GT(count_unlike(kSkyPx, 0, 0, kWidth, kHeight), 500);
}

TEST_F(UiDraw, TextDrawnBeforeTheAtlasGrowsInTheSameFrameStillShowsItsGlyphs) {
    if (!have_fonts()) GTEST_SKIP() << "no DejaVu fonts";
    Text* small = add<Text>("Small", {4, 90, 150, 26});
    small->set_text("Zelvrin 0123");
    small->font_size = 18;
    small->set_color(Color(1, 1, 1, 1));
    // Baked after the small text, these do not fit the atlas it started the
    // frame with.
    Text* big = add<Text>("Big", {0, -40, 1400, 120});
    big->set_text("WMQBDGHKNOPRSUX");
    big->font_size = 96;
    big->set_color(Color(1, 1, 0, 1));
    const int start = renderer.glyph_atlas_size();
    draw();
    // Without growth the comparison below would pass and prove nothing, so the test stops here.
    ASSERT_GT(renderer.glyph_atlas_size(), start) << "the frame did not grow the atlas";
    // The next draw() replaces pixels, so the first frame is copied. The second frame bakes
    // nothing and serves as the reference for what a settled atlas shows.
    const std::vector<uint8_t> first = pixels;
    draw();
    EXPECT_EQ(renderer.stats().glyphs_baked, 0);
    EXPECT_TRUE(first == pixels) << "the frame that grew the atlas drew other glyphs than the next";
}

TEST_F(UiDraw, UnknownCharactersAndBrokenBytesDrawWithoutHarm) {
    if (!have_fonts()) GTEST_SKIP() << "no DejaVu fonts";
    Text* label = add<Text>("Label", {0, 0, 160, 120});
    // Plain letters stand among multibyte characters and bytes that are not valid UTF-8. The draw
    // must get through them all and still leave some ink.
    label->set_text("\xE4\xB8\xAD \xC3 \xF0\x9F\x98\x80 ok\xFF");
    label->font_size = 20;
    draw();
    EXPECT_GT(count_unlike(kSkyPx, 0, 0, kWidth, kHeight), 0);
}

}  // namespace
