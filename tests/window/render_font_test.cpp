// Fonts, the text measure and the glyph atlas: no GL needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/render/font.h"
#include "platform/render/gl_renderer.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"

using namespace zel;
using namespace zel::render;

namespace {

// Checks the way from text to glyph bitmaps in three steps: bytes decoded to code points, widths
// summed from the font's advances, and glyphs baked into an atlas that grows until it is full.
// Tests on the Fonts fixture need the DejaVu files and skip without them, while the others bring
// their own conditions. The measure belongs to Text as a whole and not to one label, so a test
// that installs one must have it cleared afterwards. The atlas keeps its pixels in memory, which
// lets the tests read the ink directly.
bool have_fonts() { return std::filesystem::exists(std::string(kDefaultFontDir) + "/DejaVuSans.ttf"); }

class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_fonts()) GTEST_SKIP() << "no DejaVu fonts in " << kDefaultFontDir;
        set = shared_font_set(kDefaultFontDir);
        ASSERT_NE(set, nullptr);
    }
    // An empty function takes the installed measure away again, so the next test does not inherit
    // this one's font widths.
    void TearDown() override { Text::set_measure({}); }
    std::shared_ptr<FontSet> set;
};

// A sequence that is not valid UTF-8 yields its first byte as a code point of its own, and
// decoding resumes at the very next byte. E4 B8 AD is valid and gives 4 << 12 | 0x38 << 6 | 0x2D =
// 0x4E2D. ED A0 80 has the right shape but would give the surrogate 0xD800, so it comes out as
// three separate points.
TEST(CodePoints, DecodeAsTheLayoutDoesAndNeverStall) {
    const struct {
        std::string bytes;
        std::vector<uint32_t> points;
    } cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE4\xB8\xAD", {0x4E2D}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xC3}},                      // cut short at the end
        {"\xE2\x82", {0xE2, 0x82}},            // cut short at the end
        {"\xC3(", {0xC3, '('}},                // a continuation byte missing
        {"\xFF\x80", {0xFF, 0x80}},            // never a lead byte, a stray continuation
        // Well formed in shape, but no character: beyond U+10FFFF (found by
        // the codecs fuzzer), an overlong "/", a surrogate.
        {"\xF6\xB5\x94\xBE", {0xF6, 0xB5, 0x94, 0xBE}},
        {"\xC0\xAF", {0xC0, 0xAF}},
        {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        // The loop has no step of its own: next_code_point moves i forward, and a call that left
        // it in place would never let the loop end.
        for (size_t i = 0; i < c.bytes.size();) got.push_back(next_code_point(c.bytes, i));
        EXPECT_EQ(got, c.points) << c.bytes;
    }
}

TEST_F(Fonts, TheMeasureIsTheFontsAndAddsUpRunByRun) {
    ASSERT_TRUE(install_text_measure());
    FontFace& regular = set->face(FaceStyle::Regular);
    // measure_em gives the width for a font size of 1, so it is multiplied by the size to compare.
    EXPECT_FLOAT_EQ(Text::measure("Wave", 20), regular.measure_em("Wave") * 20);
    // Widths must add up with no kerning between letters, so that a line measured in pieces is as
    // wide as the same line measured whole.
    EXPECT_FLOAT_EQ(Text::measure("ab", 20), Text::measure("a", 20) + Text::measure("b", 20));
    EXPECT_FLOAT_EQ(Text::measure("ab", 40), 2 * Text::measure("ab", 20));
    EXPECT_LT(Text::measure("ill", 20), Text::measure("WMW", 20) * 0.5f);
    EXPECT_FLOAT_EQ(Text::measure("a\tb", 20), Text::measure("ab", 20)) << "control characters take no room";
    EXPECT_GT(Text::measure("\xE4\xB8\xAD", 20), 0) << "a missing glyph still takes its box's room";
    EXPECT_GT(set->face(FaceStyle::Bold).measure_em("Wave"), regular.measure_em("Wave"));
    EXPECT_GT(regular.ascent_em(), 0.5f);
    EXPECT_GT(regular.descent_em(), 0.05f);
}

TEST_F(Fonts, TheMeasureOutlivesWhoeverInstalledIt) {
    ASSERT_TRUE(install_text_measure());
    set.reset();  // the measure is now the font set's only owner
    EXPECT_GT(Text::measure("still here", 12), 0);
}

TEST(FontsMissing, LeaveTheMeasureAsItWas) {
    // A system with no fonts at all: a fontconfig configuration naming only
    // an empty folder.
    TempDir dir;
    std::ofstream(dir.path() / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig><dir>" << dir.str()
                                             << "/none</dir><cachedir>" << dir.str() << "/cache</cachedir></fontconfig>";
    // fontconfig reads this variable to find its configuration, so it has to be set before the
    // first lookup below and removed after the last, or later tests would find no system fonts
    // either.
    setenv("FONTCONFIG_FILE", (dir.path() / "fonts.conf").c_str(), 1);
    Text::set_measure({});
    const float before = Text::measure("abc", 10);
    // The capture starts before the lookups because their warnings are counted at the end.
    log::Capture cap;
    EXPECT_FALSE(install_text_measure("/nonexistent/fonts"));
    EXPECT_EQ(shared_font_set("/nonexistent/fonts"), nullptr);
    EXPECT_EQ(shared_font_set(), nullptr);
    unsetenv("FONTCONFIG_FILE");
    EXPECT_FLOAT_EQ(Text::measure("abc", 10), before);
    EXPECT_TRUE(cap.contains("no usable font in /nonexistent/fonts"));
    EXPECT_EQ(cap.count(log::Level::Warning), 3) << "the folder twice, and no font at all once";
}

TEST_F(Fonts, GlyphsAreBakedOnceAndBlanksTakeNoRoom) {
    GlyphAtlas atlas;
    FontFace& face = set->face(FaceStyle::Regular);
    const GlyphSlot* a = atlas.glyph(face, 0, 32, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->w, 10);
    EXPECT_GT(a->h, 15);
    EXPECT_LT(a->y0, 0) << "a capital sits above the baseline";
    int ink = 0;
    // The atlas holds one byte of coverage per pixel in rows of atlas.size() bytes. Only pixels
    // more than half covered count as ink.
    for (int y = a->y; y < a->y + a->h; ++y)
        for (int x = a->x; x < a->x + a->w; ++x) ink += atlas.pixels()[static_cast<size_t>(y) * atlas.size() + x] > 128;
    EXPECT_GT(ink, 40);
    // The dirty range is the span of rows awaiting upload, and it is empty once lo reaches hi.
    EXPECT_LT(atlas.dirty_lo(), atlas.dirty_hi());

    atlas.mark_uploaded();
    EXPECT_EQ(atlas.glyph(face, 0, 32, 'A'), a);
    EXPECT_GE(atlas.dirty_lo(), atlas.dirty_hi()) << "nothing new to upload";
    EXPECT_NE(atlas.glyph(face, 0, 33, 'A'), a) << "each size has its own bitmap";
    // The same FontFace is passed with another number and still gets a new slot, so the number is
    // what tells faces apart in the cache. Callers must keep one number for each face.
    EXPECT_NE(atlas.glyph(face, 1, 32, 'A'), a) << "and each face";
    const GlyphSlot* space = atlas.glyph(face, 0, 32, ' ');
    // A blank gets a real slot with no area, whereas null means that the atlas has no room.
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->w * space->h, 0);
}

TEST_F(Fonts, TheAtlasGrowsInPlaceThenRefusesWhenFullUntilReset) {
    GlyphAtlas atlas;
    FontFace& face = set->face(FaceStyle::Bold);
    ASSERT_EQ(atlas.size(), GlyphAtlas::kStartSize);
    // Copied rather than kept as a pointer, so the position from before any growth is there to
    // compare with.
    const GlyphSlot first = *atlas.glyph(face, 1, 40, 'A');
    auto ink_of = [&](const GlyphSlot& g) {
        std::vector<uint8_t> out;
        // The row length is read from the atlas at each call, so the same slot can be read
        // correctly after the atlas has doubled.
        for (int y = g.y; y < g.y + g.h; ++y)
            for (int x = g.x; x < g.x + g.w; ++x) out.push_back(atlas.pixels()[static_cast<size_t>(y) * atlas.size() + x]);
        return out;
    };
    const std::vector<uint8_t> first_ink = ink_of(first);
    uint64_t gen = atlas.generation();
    int baked = 0, grew = 0;
    // Up to 89 sizes of 26 letters, 2,314 bitmaps, are on offer, and the loops stop as soon as the
    // atlas reports itself full.
    for (int size = 40; size <= 128 && !atlas.full(); ++size)
        for (uint32_t cp = 'A'; cp <= 'Z' && !atlas.full(); ++cp) {
            const int before = atlas.size();
            if (atlas.glyph(face, 1, size, cp)) ++baked;
            if (atlas.size() != before) {
                ++grew;
                EXPECT_EQ(atlas.size(), 2 * before);
                EXPECT_NE(atlas.generation(), gen) << "a grown atlas is a new texture";
                gen = atlas.generation();
                const GlyphSlot* kept = atlas.glyph(face, 1, 40, 'A');
                ASSERT_NE(kept, nullptr);
                EXPECT_EQ(kept->x, first.x);
                EXPECT_EQ(kept->y, first.y);
                EXPECT_EQ(ink_of(*kept), first_ink) << "grown at " << atlas.size() << ": the bitmap moved";
                // A new texture starts without content, so growth must mark every row for upload,
                // not just the new glyph's.
                EXPECT_EQ(atlas.dirty_lo(), 0);
                EXPECT_EQ(atlas.dirty_hi(), atlas.size());
            }
        }
    ASSERT_TRUE(atlas.full());
    EXPECT_EQ(atlas.size(), GlyphAtlas::kMaxSize) << "full only once it cannot grow";
    EXPECT_GE(grew, 2);
    EXPECT_GT(baked, 100);
    // Size 129 lies just past the loop's last size, so this glyph cannot have been baked already
    // and truly needs room.
    EXPECT_EQ(atlas.glyph(face, 1, 129, 'Q'), nullptr) << "no slot while full";
    EXPECT_NE(atlas.glyph(face, 1, 40, 'A'), nullptr) << "what is baked stays usable until the reset";

    // The reset drops all slots but keeps the grown size. The new generation tells holders of old
    // positions to ask for their glyphs again.
    atlas.reset_after_overflow();
    EXPECT_FALSE(atlas.full());
    EXPECT_EQ(atlas.size(), GlyphAtlas::kMaxSize);
    EXPECT_NE(atlas.generation(), gen);
    EXPECT_EQ(atlas.glyph_count(), 0u);
    EXPECT_NE(atlas.glyph(face, 1, 129, 'Q'), nullptr);
}

TEST(RendererWithoutGl, RefusesToStartAndDrawsNothing) {
    Renderer r;
    log::Capture cap;
    EXPECT_FALSE(r.init(nullptr));
    // A loader that finds no function must make init fail with a logged reason, and the calls
    // after it must return false or empty results.
    EXPECT_FALSE(r.init([](const char*) -> void* { return nullptr; }));
    EXPECT_TRUE(cap.contains("lacks glGetString"));
    EXPECT_FALSE(r.ready());
    EXPECT_FALSE(r.set_offscreen(10, 10));
    EXPECT_TRUE(r.read_pixels(10, 10).empty());
    EXPECT_EQ(r.gl_renderer_name(), "");
}

}  // namespace
