/*
 * Checks the program's icon twice over: as pixels drawn in memory, and as a PNG the built program
 * writes from the command line. The first test probes single pixels and colour totals, so small
 * changes in shading pass. The second runs the real binary, reads its file back and wants it to
 * equal a fresh drawing byte for byte, which needs drawing to give the same result in both
 * processes.
 */
#include "app/window/icon.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "png_reader.h"
#include "support/temp_dir.h"

using namespace app::window;

namespace {

// The tallies overlap: an orange or teal pixel is also counted as opaque, while a partly covered
// one lands in none of them.
struct Counts {
    int transparent = 0, opaque = 0, orange = 0, teal = 0;
};

Counts count(const std::vector<uint8_t>& px) {
    Counts c;
    for (size_t i = 0; i < px.size(); i += 4) {
        const int r = px[i], g = px[i + 1], b = px[i + 2], a = px[i + 3];
        if (a == 0) ++c.transparent;
        if (a == 255) ++c.opaque;
        // Orange is judged by proportion to red so that lit and shaded parts both count: at r =
        // 200, g must lie between 70 and 160 and b below 70.
        if (a == 255 && r > 100 && g > r * 0.35 && g < r * 0.8 && b < r * 0.35) ++c.orange;
        if (a == 255 && r < 60 && g > 150 && b > 150) ++c.teal;
    }
    return c;
}

}  // namespace

TEST(Icon, ABallInATubeOnARoundedTile) {
    const auto px = draw_icon(kIconSize);
    ASSERT_EQ(px.size(), static_cast<size_t>(kIconSize) * kIconSize * 4);
    auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * kIconSize + x) * 4 + 3]; };
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
    EXPECT_EQ(alpha(128, 128), 255);
    EXPECT_EQ(alpha(128, 3), 0);    // the tile's inset edge
    EXPECT_EQ(alpha(128, 10), 255);
    const Counts c = count(px);
    EXPECT_GT(c.opaque, kIconSize * kIconSize * 3 / 4);
    EXPECT_GT(c.orange, 4000);  // the ball, lit and in shade
    EXPECT_GT(c.teal, 2000);    // the tube's rings
    // Smooth edges: the rounded corners have partly covered pixels.
    EXPECT_GT(kIconSize * kIconSize - c.transparent - c.opaque, 100);
    EXPECT_EQ(draw_icon(4).size(), 16u * 16 * 4);
}

TEST(Icon, TheProgramWritesIt) {
    TempDir dir;
    const auto file = dir.path() / "icon.png";
    const std::string cmd = std::string(ZELVRIN_BINARY) + " --write-icon '" + file.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Image img = read_png(file);
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.w, 256);
    EXPECT_EQ(img.h, 256);
    EXPECT_EQ(img.rgba, draw_icon(256));
    // Without a file name the option must fail; the redirect only keeps its message out of the
    // test log.
    EXPECT_NE(std::system((std::string(ZELVRIN_BINARY) + " --write-icon 2>/dev/null").c_str()), 0);

    // At a size of the package's: drawn at that size, not scaled.
    const auto small = dir.path() / "48.png";
    ASSERT_EQ(std::system((std::string(ZELVRIN_BINARY) + " --write-icon '" + small.string() + "' 48").c_str()), 0);
    img = read_png(small);
    EXPECT_EQ(img.w, 48);
    EXPECT_EQ(img.rgba, draw_icon(48));
    // Too small, too large, trailing letters, empty and negative. The quotes round the size let
    // the empty one arrive as an argument of its own instead of vanishing.
    for (const char* bad : {"8", "2048", "48px", "", "-16"})
        EXPECT_NE(std::system((std::string(ZELVRIN_BINARY) + " --write-icon '" + (dir.path() / "x.png").string() +
                               "' '" + bad + "' 2>/dev/null")
                                  .c_str()),
                  0)
            << "size '" << bad << "'";
    // All the refused sizes name this same file, so one check shows that none of them wrote
    // anything.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}
