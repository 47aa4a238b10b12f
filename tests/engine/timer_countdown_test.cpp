/*
 * Checks TimerManager by setting the world's clock to whole seconds and calling Update by hand,
 * without running frames. A countdown ends on the first Update after its trigger second, then runs
 * OnFinished and onTimerOver in that order. A timer built with false as its second argument counts
 * upwards and does not end.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/timer/SystemManager.h"
#include "engine/timer/TimerManager.h"
#include "platform/world.h"

namespace {

class Countdown : public ::testing::Test {
protected:
    // Puts the seconds clock at the given whole second after the test began.
    void at(int second) { world.clock().unscaled_time = second; }
    int32_t clock() const { return SystemManager::GetLocSystemTime() - origin; }

    zel::World world;
    // Members are built in the order they are declared, so this reads the clock after the test's
    // world exists. Subtracting it turns system time into seconds since the test began.
    int32_t origin = SystemManager::GetLocSystemTime();
};

struct Case {
    const char* name;
    // Something to do to the timer at a second, before that second's Update.
    std::vector<std::pair<int, std::function<void(TimerManager&)>>> actions;
    int fires_at;  // -1: never
};

TEST_F(Countdown, EndsOnTheFirstCheckPastItsTriggerSecond) {
    auto start = [](TimerManager& t) { t.Start(); };
    // The duration is 3 from second 0, so the trigger is second 3 and the check at 4 ends it.
    // Restart at 2 moves the trigger to 5, hence 6. ResetTriggerTime(1) at 2 gives 3, hence 4
    // again. Restart and ResetTriggerTime also set the timer running without a Start.
    const std::vector<Case> cases = {
        {"started at once", {{0, start}}, 4},
        {"Start does not move the trigger time", {{2, start}}, 4},
        {"Restart moves it", {{2, [](TimerManager& t) { t.Restart(); }}}, 6},
        {"ResetTriggerTime sets a new duration from now",
         {{2, [](TimerManager& t) { t.ResetTriggerTime(1); }}}, 4},
        {"stopped, then continued after the trigger", {{0, start}, {1, [](TimerManager& t) { t.Stop(); }},
                                                        {7, [](TimerManager& t) { t.Continue(); }}}, 7},
        {"never started", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at(0);
        TimerManager timer(3, true);
        int fired_at = -1, fires = 0;
        timer.OnFinished = [&] {
            ++fires;
            fired_at = clock();
        };
        // Goes on well past the latest expected end, so a timer that fired twice would show in the
        // count.
        for (int s = 0; s <= 10; ++s) {
            at(s);
            for (auto& [when, act] : c.actions)
                if (when == s) act(timer);
            timer.Update();
        }
        EXPECT_EQ(fired_at, c.fires_at);
        EXPECT_EQ(fires, c.fires_at < 0 ? 0 : 1);
    }
}

TEST_F(Countdown, RunsOnFinishedThenOnTimerOverWithItsArguments) {
    at(0);
    TimerManager timer(1, true, TimerArgs{std::string("gem"), 7});
    std::vector<std::string> order;
    timer.OnFinished = [&] { order.push_back("finished"); };
    timer.onTimerOver = [&](const std::optional<TimerArgs>& args) {
        ASSERT_TRUE(args.has_value());
        ASSERT_EQ(args->size(), 2u);
        order.push_back("over:" + std::any_cast<std::string>((*args)[0]) + std::to_string(std::any_cast<int>((*args)[1])));
    };
    timer.Start();
    // The trigger is second 1, so 2 is the first second at which a check ends the timer.
    at(2);
    timer.Update();
    EXPECT_EQ(order, (std::vector<std::string>{"finished", "over:gem7"}));
}

TEST_F(Countdown, ReportsRemainingSecondsAndWhetherItHasEnded) {
    at(0);
    TimerManager timer(5, true);
    EXPECT_TRUE(timer.IsTimeFinished()) << "not running yet";
    EXPECT_EQ(timer.GetElapsedTime(), 0);
    timer.Start();
    EXPECT_FALSE(timer.IsTimeFinished());
    at(2);
    timer.Update();
    at(3);  // no check since second 2
    // 5 minus 2: the remaining time is taken from the last Update at second 2. The clock itself,
    // now at 3, would give 2.
    EXPECT_EQ(timer.GetElapsedTime(), 3);
    at(6);
    timer.Update();
    EXPECT_TRUE(timer.IsTimeFinished());
    EXPECT_EQ(timer.GetElapsedTime(), 0);
}

TEST_F(Countdown, AnElapsedTimerNeverEndsAndCountsFromItsStart) {
    at(0);
    TimerManager timer(10, false);
    bool fired = false;
    timer.OnFinished = [&] { fired = true; };
    timer.Start();
    at(4);
    timer.Update();
    EXPECT_FALSE(fired);
    EXPECT_EQ(timer.GetElapsedTime(), 14) << "now + duration - start";
    at(30);
    timer.Restart();
    at(33);
    // 33 + 10 - 30 = 13. Restart moved the start to 30, and no Update has run since, so this timer
    // reads the clock directly.
    EXPECT_EQ(timer.GetElapsedTime(), 13);
}

}  // namespace
