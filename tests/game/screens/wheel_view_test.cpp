/*
 * Plays the prize wheel on the win panel from the tap to the payout, the counting label, the
 * doubling and the way home. The wheel draws its sector from the world's random source, so the
 * tests reseed that source just before a spin and then know the prize. Time moves only through the
 * fixture's frames, which lets them check the state just before and just after each deadline. The
 * order is spin, stop and pay, count up, and only then double or leave.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "fail_panel_fixture.h"

namespace {

class WheelTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Starting from zero makes the balance equal to what the wheel has paid. The base set-up
        // has to come first, and the frame lets the shown panel settle before a test taps it.
        user().Gold = 0;
        winPanel_->set_active(true);
        frame();
    }

    // Seeds the world's random source so that the next spin draws sector k.
    void rigSector(int k) {
        // Tries seeds until a copy of the generator gives the wanted sector on its first draw:
        // 0.30 * 8 = 2.4 means sector 2, and the min keeps a value of 1 at 7. Call it right before
        // the spin, since another draw in between would use up the rigged value. k must be 0 to 7,
        // or the search never ends.
        for (uint64_t seed = 1;; ++seed) {
            zel::Random probe(seed);
            if (std::min(7, static_cast<int>(probe.value() * 8)) == k) {
                world_->random().reseed(seed);
                return;
            }
        }
    }

    // Spins and runs until the wheel has stopped and paid.
    void spinTo(int k) {
        rigSector(k);
        ASSERT_TRUE(tap(wheel().m_zhuanBtn.get()));
        seconds(WinView::kTurnSeconds);
        ASSERT_FALSE(wheel().turning());
    }

    // The label's values frame by frame over s seconds, repeats dropped,
    // starting with what it shows now.
    std::vector<int> labelTrail(double s) {
        // The starting value goes in before any frame, so the trail is never empty and back() is
        // valid. Only neighbouring repeats are dropped.
        std::vector<int> trail{std::stoi(wheel().m_addVal->text())};
        const double until = zel::time().time + s;
        while (zel::time().time < until) {
            frame();
            int v = std::stoi(wheel().m_addVal->text());
            if (v != trail.back()) trail.push_back(v);
        }
        return trail;
    }

    static std::vector<int> steps(int by, int to) {
        std::vector<int> out;
        for (int v = by; v <= to; v += by) out.push_back(v);
        return out;
    }

    bool dblShown() { return wheel().m_dblBtn->game_object()->active_self(); }
};

class WheelSectorTest : public WheelTest, public ::testing::WithParamInterface<int> {};

// How far the wheel stands from its start, in degrees counter-clockwise.
float restingAngle(const zel::Transform& t) {
    // fmod keeps the sign of its input, so -90 stays -90 and is lifted to 270 in the next line.
    float z = std::fmod(t.local_euler_angles().z, 360.0f);
    return z < 0 ? z + 360 : z;
}

}  // namespace

TEST_P(WheelSectorTest, ASpinTurnsFiveSecondsAndPaysTheSectorItStopsOn) {
    const int k = GetParam();
    rigSector(k);
    ASSERT_TRUE(tap(wheel().m_zhuanBtn.get()));
    // The spin counts at the tap, before anything is known of the prize.
    EXPECT_EQ(user().AchieveInfos[9], 1);
    EXPECT_FALSE(wheel().m_zhuanBtn->game_object()->active_self());
    // The sector is settled at the tap; the turn only shows it.
    EXPECT_EQ(wheel().m_gift, k);

    seconds(4.9);
    EXPECT_TRUE(wheel().turning());
    EXPECT_EQ(user().Gold, 0);
    EXPECT_FALSE(wheel().m_addBg->active_self());

    seconds(0.15);
    EXPECT_FALSE(wheel().turning());
    EXPECT_EQ(user().Gold, WinView::m_coins[static_cast<size_t>(k)]);
    EXPECT_TRUE(wheel().m_addBg->active_self());
    EXPECT_EQ(played("rewarded"), 1);
    const float angle = restingAngle(wheel().m_zhuanpan->transform());
    // The shortest way round between two angles, so that a rest just short of a full turn counts
    // as close to sector 0: 359.9 + 180 = 539.9, less 360 is 179.9, less 180 is -0.1.
    const float off = std::fmod(std::abs(angle - 45.0f * k) + 180.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(off, 0.0f, 0.5f) << "rests at " << angle;
    EXPECT_EQ(user().AchieveInfos[9], 1);
}

INSTANTIATE_TEST_SUITE_P(EverySector, WheelSectorTest, ::testing::Range(0, 8));

TEST_F(WheelTest, TheWheelTurnsWithEasingInAndOut) {
    rigSector(4);
    tap(wheel().m_zhuanBtn.get());
    const float total = 45.0f * 4 + WinView::kTurnDegrees;
    // In-out sine: a quarter of the time covers (1 - cos 45°) / 2 of the way,
    // half the time exactly half of it. Angles read modulo whole turns.
    seconds(1.25);
    const float quarter = total * (1 - std::cos(std::numbers::pi_v<float> / 4)) / 2;
    EXPECT_NEAR(restingAngle(wheel().m_zhuanpan->transform()), std::fmod(quarter, 360.0f), 6.0f);
    seconds(1.25);
    EXPECT_NEAR(restingAngle(wheel().m_zhuanpan->transform()), std::fmod(total / 2, 360.0f), 6.0f);
}

TEST_F(WheelTest, TenGemsCountAsZeroUntilTheLastStepAndDoubleToTwenty) {
    spinTo(2);
    EXPECT_EQ(user().Gold, 10);
    // The label climbs in 25 whole-number steps: 500 / 25 = 20, but 10 / 25 = 0, so it reads 0
    // until the full prize is set at the end.
    EXPECT_EQ(labelTrail(1.2), (std::vector<int>{0, 10}));
    ASSERT_TRUE(wheel().m_isAddEnd);
    ASSERT_TRUE(tap(wheel().m_dblBtn.get()));
    // The balance doubles at the tap, while the label starts over from 0 and takes its second to
    // catch up.
    EXPECT_EQ(user().Gold, 20);
    EXPECT_FALSE(dblShown());
    EXPECT_EQ(labelTrail(1.2), (std::vector<int>{0, 20}));
    EXPECT_EQ(played("rewarded"), 2);
}

TEST_F(WheelTest, EachPayoutIsSavedAtOnce) {
    auto storedGold = [] {
        // Each level has a default, so a store without a save yields -1, which no payout can
        // equal, and the comparison fails instead of the parsing.
        return nlohmann::json::parse(zel::prefs().get_string("SaveData", "{}")).value("UserData", nlohmann::json::object())
            .value("Gold", int64_t{-1});
    };
    spinTo(2);
    EXPECT_EQ(storedGold(), 10);
    seconds(1.2);
    ASSERT_TRUE(tap(wheel().m_dblBtn.get()));
    EXPECT_EQ(storedGold(), 20);
}

TEST_F(WheelTest, FiveHundredClimbsByTwentyAndTheDoubleByFortyToAThousand) {
    spinTo(0);
    EXPECT_EQ(labelTrail(1.2), steps(20, 500));
    ASSERT_TRUE(tap(wheel().m_dblBtn.get()));
    // The second count starts at 40, not at the 500 already shown, and reaches 1000 in 25 steps
    // again.
    EXPECT_EQ(labelTrail(1.2), steps(40, 1000));
    EXPECT_EQ(user().Gold, 1000);
    EXPECT_EQ(wheel().result, 1000);
    wheel().clickDblGet();  // the button is gone; a stray call pays nothing more
    EXPECT_EQ(user().Gold, 1000);
}

TEST_F(WheelTest, DoubleAndHomeWaitASecondAfterThePrizeShows) {
    tap(homeBtn_);
    EXPECT_TRUE(world_->pending_scene().empty()) << "home does nothing before the spin";
    rigSector(3);
    tap(wheel().m_zhuanBtn.get());
    seconds(2);
    tap(homeBtn_);
    tap(wheel().m_dblBtn.get());
    EXPECT_TRUE(world_->pending_scene().empty()) << "nothing works while the wheel turns";
    EXPECT_EQ(world_->scene_name(), "");
    // 2 + 3.05 seconds put this just past the five-second turn, with the 200 paid and the
    // one-second wait begun.
    seconds(3.05);
    ASSERT_EQ(user().Gold, 200);
    seconds(0.5);
    // Half a second in, both buttons are visible but must ignore the tap; the balance and scene
    // stay as they were.
    tap(wheel().m_dblBtn.get());
    tap(homeBtn_);
    EXPECT_EQ(user().Gold, 200);
    EXPECT_TRUE(dblShown());
    EXPECT_EQ(world_->scene_name(), "");
    seconds(0.5);
    ASSERT_TRUE(wheel().m_isAddEnd);
    tap(homeBtn_);
    EXPECT_EQ(world_->scene_name(), "MainMenuView");
    EXPECT_EQ(user().Gold, 200);
}

TEST_F(WheelTest, ASecondSpinInTheSameFrameIsIgnored) {
    rigSector(1);
    // The handler is called directly, twice with no frame between, so it has to refuse the second
    // call by its own state and not because the button is hidden.
    wheel().clickZhuan();
    wheel().clickZhuan();
    EXPECT_EQ(user().AchieveInfos[9], 1);
    seconds(5.2);
    EXPECT_EQ(user().Gold, 100);
}

TEST_F(WheelTest, WithoutAWheelThePrizeStillComesAfterTheTurnsTime) {
    // The frame completes the removal before the spin. The payout then has to follow the turn's
    // time without a wheel to move: nothing at 4.9 seconds, 75 at 5.1.
    zel::destroy(wheel().m_zhuanpan.get());
    frame();
    rigSector(6);
    wheel().clickZhuan();
    seconds(4.9);
    EXPECT_EQ(user().Gold, 0);
    seconds(0.2);
    EXPECT_EQ(user().Gold, 75);
}
