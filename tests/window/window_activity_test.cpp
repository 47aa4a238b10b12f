/*
 * Feeds vibration patterns, shake times and named bridge calls to the window host's parts and
 * checks what comes out. Time is passed in by hand, so nothing waits on a real clock. In the
 * bridge tests a call goes through DesktopActivity to the host, which keeps the pulse or the
 * question until update() or take_question() collects it.
 */
#include "app/window/window_activity.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "ads/standins/DesktopActivity.h"
#include "app/window/controllers.h"

using namespace app::window;

// A pattern alternates waits and pulse lengths in milliseconds, and a pulse pairs its absolute
// start with its length: in the second case the last one starts at 100 + 30 + 70 = 200.
TEST(WindowVibration, PatternsBecomePulses) {
    const struct {
        std::vector<int64_t> pattern;
        std::vector<Pulse> pulses;
    } cases[] = {
        {{0, 50}, {{0, 50}}},                        // the game's pickup buzz
        {{100, 30, 70, 40}, {{100, 30}, {200, 40}}},
        {{0, 0, 20, 10}, {{20, 10}}},                // a pulse of nothing is dropped
        {{-50, 25}, {{0, 25}}},                      // negative times count as zero
        {{40}, {}},                                  // a delay alone
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(pulses_from_pattern(c.pattern), c.pulses) << c.pattern.size();
}

TEST(WindowVibration, ShakeDiesAwayAndStretchesWhenRepeated) {
    CameraShake s;
    EXPECT_EQ(s.offset(0), zel::Vec3(0));
    s.start(10.0, 0.02);  // shorter than the shortest shake
    EXPECT_TRUE(s.active(10.0 + CameraShake::kShortest - 0.001));
    EXPECT_FALSE(s.active(10.0 + CameraShake::kShortest));
    float peak = 0;
    for (double t = 10.0; t < 10.03; t += 0.001) peak = std::max(peak, glm::length(s.offset(t)));
    EXPECT_GT(peak, CameraShake::kAmplitude * 0.3f);
    EXPECT_LE(peak, CameraShake::kAmplitude * 1.5f);
    float late = 0;
    for (double t = 10.11; t < 10.12; t += 0.001) late = std::max(late, glm::length(s.offset(t)));
    EXPECT_LT(late, peak * 0.2f);
    EXPECT_EQ(s.offset(11.0), zel::Vec3(0));
    s.start(20.0, 0.5);
    s.start(20.1, 0.1);  // inside the first: the longer end holds
    EXPECT_TRUE(s.active(20.45));
    // 20.4 + 0.5 moves the end from 20.5 to 20.9, so 20.85 still shakes.
    s.start(20.4, 0.5);
    EXPECT_TRUE(s.active(20.85));
}

TEST(WindowActivityBridge, ShockWithoutControllerShakesWhenDue) {
    Controllers none;
    CameraShake shake;
    auto host = std::make_shared<WindowActivity>(none, shake);
    DesktopActivity bridge(host);
    // This update gives the host its clock before the call; the 200 ms wait counts from it, so the
    // pulse falls due at 5.2.
    host->update(5.0);
    bridge.Call("StartShock", {std::vector<int64_t>{200, 50}, int32_t{-1}});
    EXPECT_EQ(host->pending_pulses(), 1u);
    host->update(5.1);
    EXPECT_FALSE(shake.active(5.1)) << "the pattern starts with a 200 ms wait";
    host->update(5.2);
    EXPECT_TRUE(shake.active(5.2));
    EXPECT_EQ(host->pending_pulses(), 0u);
}

TEST(WindowActivityBridge, QuitQuestionIsHandedOverOnceAndYesQuits) {
    Controllers none;
    CameraShake shake;
    auto host = std::make_shared<WindowActivity>(none, shake);
    DesktopActivity bridge(host);
    EXPECT_FALSE(host->take_question());
    bridge.Call("doback", {});
    bridge.Call("doback", {});  // the back key held over two frames
    auto answer = host->take_question();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(host->take_question());
    EXPECT_FALSE(host->quit_requested());
    // Taking the question leaves the quit flag alone; the answer sets it.
    answer(true);
    EXPECT_TRUE(host->quit_requested());
}
