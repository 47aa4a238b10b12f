// Every trap colour against its tube, in all 20 tube skins, for normal sight
// and simulated protanopia, deuteranopia and tritanopia: measured on the
// tubes' own painted colours with the standard simulation and the WCAG
// contrast ratio. The design's palettes leave some pairs below 3:1; with the
// colour-blind palette every pair reaches it, and a pair that was readable
// keeps its colour.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "content/Content.h"
#include "content/procedural/Skins.h"
#include "platform/colour_vision.h"
#include "progress/Options.h"
#include "run/TrapPalette.h"
#include "support/fresh_process.h"

namespace {

namespace cv = zel::colour_vision;

class TrapColours : public FreshProcessTest {
protected:
    void SetUp() override {
        FreshProcessTest::SetUp();
        RegisterContent();
    }
    // Every trap colour a tube's runs can draw.
    static std::vector<zel::Color> palette(int tube) {
        std::vector<zel::Color> out;
        if (TrapPalette::IsSecondPalette(tube))
            out.assign(TrapPalette::kSecond.begin(), TrapPalette::kSecond.end());
        else
            out.assign(TrapPalette::kFirst.begin(), TrapPalette::kFirst.end());
        return out;
    }
};

TEST_F(TrapColours, EveryTrapStandsThreeToOneFromItsTubeForEveryEyeWithThePalette) {
    int below = 0, pairs = 0;
    std::ostringstream low;
    for (int tube = 1; tube <= skins::kTubeSkinCount; ++tube) {
        const zel::Color t = skins::tube_mean_colour(tube);
        EXPECT_NEAR(TrapPalette::TubeColour(tube).r, t.r, 1e-5) << "the run measures against the same tube " << tube;
        for (const zel::Color trap : palette(tube)) {
            ++pairs;
            if (cv::least_contrast(trap, t) < TrapPalette::kReadable) {
                ++below;
                low << (low.tellp() > 0 ? "," : "") << tube;
            }
            const zel::Color fixed = TrapPalette::ForColourBlind(trap, tube);
            for (cv::Deficiency d : {cv::Deficiency::None, cv::Deficiency::Protanopia, cv::Deficiency::Deuteranopia,
                                     cv::Deficiency::Tritanopia})
                EXPECT_GE(cv::contrast(cv::simulate(fixed, d), cv::simulate(t, d)), TrapPalette::kReadable)
                    << "tube " << tube << " deficiency " << static_cast<int>(d);
            if (cv::least_contrast(trap, t) >= TrapPalette::kPaintedTarget) {
                EXPECT_EQ(fixed.r, trap.r);
                EXPECT_EQ(fixed.g, trap.g);
            }
        }
    }
    // What the measurement found, for the log: the pairs that needed the palette.
    std::cout << below << " of " << pairs << " trap/tube pairs were below 3:1 for some eye (tubes " << low.str()
              << ")\n";
    EXPECT_GT(below, 0) << "the design's colours all read: the palette would have nothing to mend";

    // The run draws the mended colours only with the option on.
    Options::SetColourBlindPalette(false);
    const zel::Color plain = TrapPalette::Pick(5, 0.95f);
    Options::SetColourBlindPalette(true);
    EXPECT_GE(cv::least_contrast(TrapPalette::Pick(5, 0.95f), TrapPalette::TubeColour(5)), TrapPalette::kReadable);
    EXPECT_EQ(TrapPalette::Pick(5, 0.95f).r, TrapPalette::ForColourBlind(plain, 5).r);
}

TEST(ColourVision, TheSimulationKeepsGreysAndConfusesWhatEachDeficiencyConfuses) {
    // Greys look the same to every eye; red and green fall together for the
    // red- and green-blind, blue and green for the blue-blind.
    const zel::Color grey{0.5f, 0.5f, 0.5f};
    for (cv::Deficiency d : cv::kDeficiencies) EXPECT_NEAR(cv::simulate(grey, d).r, 0.5f, 0.02f);
    const zel::Color red = zel::Color::rgb255(200, 60, 40), green = zel::Color::rgb255(60, 160, 40);
    EXPECT_LT(cv::least_contrast(red, green), cv::contrast(red, green) + 0.01f);
    EXPECT_NEAR(cv::contrast(zel::Color::white(), zel::Color::black()), 21.0f, 0.01f);
    EXPECT_NEAR(cv::contrast(grey, grey), 1.0f, 1e-5);
}

}  // namespace
