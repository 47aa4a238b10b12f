// The pictures of the skins that the fail panel and the shop load by path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/ContentParts.h"
#include "content/procedural/Icons.h"
#include "platform/resources.h"
#include "platform/ui/sprite.h"
#include "run/AppConst.h"

namespace {

void registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSegmentContent();
    RegisterBallContent();
}

std::shared_ptr<zel::Sprite> icon(const std::string& prefix, int n) {
    return zel::Resources::load<zel::Sprite>(prefix + std::to_string(n));
}

zel::Color at(const zel::Texture& t, float fx, float fy) {
    return t.get_pixel(static_cast<int>(fx * static_cast<float>(t.width())),
                       static_cast<int>(fy * static_cast<float>(t.height())));
}

// Mean difference of the colours, weighted by cover, over the whole picture.
float distance(const zel::Texture& a, const zel::Texture& b) {
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    if (pa.size() != pb.size()) return 1;
    double sum = 0;
    for (size_t i = 0; i < pa.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            sum += std::abs(int(pa[i + c]) * pa[i + 3] - int(pb[i + c]) * pb[i + 3]) / 255.0;
    return static_cast<float>(sum / static_cast<double>(pa.size() / 4 * 3) / 255.0);
}

struct Group {
    std::string name;
    std::string prefix;
    int first, last;
    bool round;
};

const std::vector<Group>& groups() {
    static const std::vector<Group> g = {
        {"balls", icons::kShopBallPrefix, 1, 51, true},
        {"second ball group", icons::kShopBallPrefix, icons::kGroupBOffset + 1,
         icons::kGroupBOffset + icons::kGroupBCount, true},
        {"tubes", icons::kShopTubePrefix, 1, 20, false},
    };
    return g;
}

class ShopIcons : public ::testing::Test {
protected:
    void SetUp() override { registerOnce(); }
};

}  // namespace

TEST_F(ShopIcons, EveryPathTheGameAsksForIsAPictureClearOutsideItsShape) {
    for (const Group& g : groups()) {
        SCOPED_TRACE(g.name);
        for (int n = g.first; n <= g.last; ++n) {
            SCOPED_TRACE(n);
            auto s = icon(g.prefix, n);
            ASSERT_NE(s, nullptr);
            ASSERT_NE(s->texture(), nullptr);
            const zel::Texture& t = *s->texture();
            EXPECT_EQ(t.width(), t.height());
            EXPECT_GE(t.width(), 64);
            EXPECT_EQ(s->size(), zel::Vec2(t.width(), t.height())) << "the whole picture";
            EXPECT_EQ(at(t, 0, 0).a, 0) << "corner";
            EXPECT_EQ(at(t, 0.99f, 0.99f).a, 0) << "corner";
            EXPECT_FLOAT_EQ(at(t, 0.5f, 0.5f).a, 1) << "middle";
            // A circle leaves the rim's middle covered and the diagonal near the corner clear.
            EXPECT_FLOAT_EQ(at(t, 0.5f, 0.03f).a, 1);
            if (g.round) EXPECT_EQ(at(t, 0.1f, 0.1f).a, 0);
            else EXPECT_FLOAT_EQ(at(t, 0.1f, 0.1f).a, 1) << "a rounded square reaches further";
        }
    }
    // Loaded twice, the same picture: painted once.
    EXPECT_EQ(icon(icons::kShopBallPrefix, 7), icon(icons::kShopBallPrefix, 7));
    for (int n : {0, 52, 1000, 1016}) EXPECT_FALSE(zel::Resources::has(icons::kShopBallPrefix + std::to_string(n)));
    for (int n : {0, 21}) EXPECT_FALSE(zel::Resources::has(icons::kShopTubePrefix + std::to_string(n)));
}

TEST_F(ShopIcons, NoTwoSkinsShareAPicture) {
    for (const Group& g : groups()) {
        SCOPED_TRACE(g.name);
        for (int i = g.first; i <= g.last; ++i)
            for (int j = i + 1; j <= g.last; ++j)
                EXPECT_GT(distance(*icon(g.prefix, i)->texture(), *icon(g.prefix, j)->texture()), 0.04f)
                    << i << " and " << j;
    }
}

// The cover-weighted mean colour inside a disc about the middle, radius as a
// fraction of half the picture.
zel::Vec3 meanColour(const zel::Texture& t, float radius = 1) {
    double r = 0, g = 0, b = 0, w = 0;
    const float half = static_cast<float>(t.width()) / 2;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            if (std::hypot(x + 0.5f - half, y + 0.5f - half) > radius * half) continue;
            const zel::Color c = t.get_pixel(x, y);
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            w += c.a;
        }
    return w > 0 ? zel::Vec3(r / w, g / w, b / w) : zel::Vec3(0);
}

TEST_F(ShopIcons, PicturesCarryTheColoursOfTheirSkin) {
    // A ball's picture is painted like its model: of the 51 model textures,
    // its own is among the nearest in the hue of the mean colour (the picture
    // adds light and shade, which changes brightness, and shows one side).
    auto texMean = [](int k) {
        const std::string nn = (k < 10 ? "0" : "") + std::to_string(k);
        const auto tex = zel::Resources::load<zel::Texture>("Mesh_Object/Ball_Tex/Ball_" + nn);
        return tex ? glm::normalize(meanColour(*tex, 2)) : zel::Vec3(-1);
    };
    std::vector<zel::Vec3> models{zel::Vec3(-1)};
    for (int k = 1; k <= 51; ++k) models.push_back(texMean(k));
    int nearest = 0;
    for (int n = 1; n <= 51; ++n) {
        SCOPED_TRACE(n);
        const zel::Vec3 m = glm::normalize(meanColour(*icon(icons::kShopBallPrefix, n)->texture()));
        const float own = glm::length(m - models[static_cast<size_t>(n)]);
        int closer = 0;
        for (int k = 1; k <= 51; ++k) closer += glm::length(m - models[static_cast<size_t>(k)]) < own;
        EXPECT_LT(closer, 15);
        nearest += closer < 3;
    }
    EXPECT_GE(nearest, 40) << "pictures among the three nearest to their own model";
    // The second group shows the first group's ball of its number, in a gold ring.
    for (int n = 1; n <= icons::kGroupBCount; ++n) {
        SCOPED_TRACE(n);
        const zel::Texture& framed = *icon(icons::kShopBallPrefix, icons::kGroupBOffset + n)->texture();
        const zel::Color ring = at(framed, 0.5f, 0.97f);
        EXPECT_GT(ring.r, 0.6f);
        EXPECT_GT(ring.r, ring.b + 0.3f) << "gold";
        const zel::Vec3 inner = meanColour(framed, 0.5f);
        const float own = glm::length(inner - meanColour(*icon(icons::kShopBallPrefix, n)->texture(), 0.6f));
        for (int k = 1; k <= 51; ++k)
            if (k != n) {
                EXPECT_LT(own, glm::length(inner - meanColour(*icon(icons::kShopBallPrefix, k)->texture(), 0.6f)))
                    << "looks more like ball " << k;
            }
    }
}
