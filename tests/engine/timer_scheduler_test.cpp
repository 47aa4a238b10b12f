/*
 * Checks the TimeTaskManager queue and the ticker object that drives it from the world's frames.
 * Most tests move the clock with advance_ms and call Tick themselves, which gives exact control
 * over the milliseconds added. The others run frames and leave the ticking to the ticker. The
 * first tick after the scheduler is created only starts the time measurement, so expected times
 * count from there.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/TimeTaskManager.h"
#include "engine/TimeTaskTicker.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/fresh_process.h"

namespace {

class Scheduler : public FreshProcessTest {
protected:

    // Moves the host's real clock on without running a frame, so nothing but
    // the test ticks the scheduler.
    void advance_ms(double ms) { world.clock().unscaled_time += ms / 1000.0; }

    zel::World world;
};

// Both values are milliseconds; the start is measured from the scheduler's time when the task is
// added.
struct Task {
    uint32_t start;
    int32_t interval;
};

struct Case {
    const char* name;
    std::vector<Task> tasks;
    // Milliseconds of host time before each tick. The first tick after the
    // scheduler is created adds nothing, whatever the clock did.
    std::vector<double> before_tick;
    // Per tick, the 1-based task numbers that ran, in order.
    std::vector<std::string> runs;
};

TEST_F(Scheduler, RunsOnlyTheDueHeadOfTheQueue) {
    // In the catch-up row the ticks fall at 0, 300, 600 and 700 ms. Task 1 runs at 0 and goes
    // behind task 2, due next at 250. At 300 the head is task 2, due at 600, so nothing runs. At
    // 600 task 2 runs, then task 1 for 250 and again for 500, giving "211". Its next time is 750,
    // so the tick at 700 is empty.
    const std::vector<Case> cases = {
        {"start 0 runs on the next tick", {{0, 0}}, {0, 10}, {"1", ""}},
        {"start 500 waits for 500 ms of ticks", {{500, 0}}, {300, 200, 299, 1, 500}, {"", "", "", "1", ""}},
        {"a head that is not due blocks a due task", {{1000, 0}, {100, 0}}, {0, 200, 799, 1}, {"", "", "", "12"}},
        {"a repeating task goes to the back and catches up", {{0, 250}, {600, 0}}, {0, 300, 300, 100},
         {"1", "", "211", ""}},
        {"interval 0 or less runs once", {{0, 0}, {0, -5}}, {0, 1000}, {"12", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty queue and a scheduler time of 0. The reference below is taken
        // after the reset, which drops the previous instance.
        Util::SingletonRegistry::resetAll();
        auto& tm = TimeTaskManager::Instance();
        std::string ran;
        for (size_t i = 0; i < c.tasks.size(); ++i)
            tm.AddTimer(c.tasks[i].start, c.tasks[i].interval, [&ran, i] { ran += std::to_string(i + 1); });
        std::vector<std::string> got;
        for (double ms : c.before_tick) {
            advance_ms(ms);
            ran.clear();
            tm.Tick();
            got.push_back(ran);
        }
        EXPECT_EQ(got, c.runs);
    }
}

TEST_F(Scheduler, IdsStartAtOneAndGrowAcrossAllTasks) {
    auto& tm = TimeTaskManager::Instance();
    EXPECT_EQ(tm.AddTimer(0, 0, {}), 1u);
    EXPECT_EQ(tm.AddTimer(100, 50, {}), 2u);
    // Filling a task uses up an id although nothing is queued, so the next AddTimer gets 4.
    auto task = tm.GetTimeTask(std::make_shared<TimeTask>(), 0, 0, {});
    EXPECT_EQ(task->TimeId(), 3u);
    EXPECT_EQ(tm.AddTimer(0, 0, {}), 4u);
}

TEST_F(Scheduler, GetTimeTaskFillsTheTaskRelativeToTheSchedulerTime) {
    auto& tm = TimeTaskManager::Instance();
    // Without this first tick the 1200 ms below would not be counted.
    tm.Tick();
    advance_ms(1200);
    tm.Tick();
    ASSERT_EQ(tm.CurrentTick(), 1200u);
    int calls = 0;
    auto task = std::make_shared<TimeTask>();
    auto same = tm.GetTimeTask(task, 500, 40, [&] { ++calls; });
    EXPECT_EQ(same, task);
    // The scheduler's time of 1200 plus the start delay of 500.
    EXPECT_EQ(task->NextTick(), 1700u);
    EXPECT_EQ(task->Interval(), 40);
    task->DoAction();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tm.PendingCount(), 0u) << "GetTimeTask fills a task, it does not queue it";
}

TEST_F(Scheduler, AFailingTaskEndsTheTickAndReachesTheCaller) {
    auto& tm = TimeTaskManager::Instance();
    std::string ran;
    tm.AddTimer(0, 100, [&] {
        ran += "f";
        throw std::runtime_error("boom");
    });
    tm.AddTimer(0, 0, [&] { ran += "2"; });
    // The failing task is put at the back, due again at 100, before its action throws. The
    // one-shot behind it has not run and is now the head, so the next tick gives "2" and then "f".
    EXPECT_THROW(tm.Tick(), std::runtime_error);
    EXPECT_EQ(ran, "f");
    EXPECT_EQ(tm.PendingCount(), 2u) << "the repeating task was queued again before it ran";
    advance_ms(100);
    EXPECT_THROW(tm.Tick(), std::runtime_error) << "the one-shot runs first, then the failing task again";
    EXPECT_EQ(ran, "f2f");
}

TEST_F(Scheduler, TheTickerDrivesTheSchedulerAcrossSceneSwitches) {
    zel::SceneRegistry::add("TimerTest_A", [](zel::World&) { zel::GameObject::create("a"); });
    zel::SceneRegistry::add("TimerTest_B", [](zel::World&) { zel::GameObject::create("b"); });
    world.load_scene("TimerTest_A");
    world.frame(0.1f);

    auto& tm = TimeTaskManager::Instance();
    EXPECT_EQ(TimeTaskManager::AttachTicker(), TimeTaskManager::AttachTicker()) << "one ticker per world";
    std::vector<uint64_t> ran_at;
    // Ticks come every 100 ms, so the due times 250, 500 and 750 are met at 300, 500 and 800. The
    // late first run does not shift the later ones.
    tm.AddTimer(250, 250, [&] { ran_at.push_back(tm.CurrentTick()); });
    for (int i = 0; i < 4; ++i) world.frame(0.1f);
    world.load_scene("TimerTest_B");
    for (int i = 0; i < 6; ++i) world.frame(0.1f);

    ASSERT_NE(world.find("TimeTaskManager"), nullptr);
    EXPECT_NE(world.find("TimeTaskManager")->get_component<TimeTaskTicker>(), nullptr);
    // The first frame's tick adds nothing, so ten frames of 0.1 s reach 900 ms.
    EXPECT_EQ(tm.CurrentTick(), 900u);
    EXPECT_EQ(ran_at, (std::vector<uint64_t>{300, 500, 800}));
}

TEST_F(Scheduler, ATaskRunsOnTimeAtAnyFrameRate) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        Util::SingletonRegistry::resetAll();
        zel::World frames;
        const float dt = 1.0f / static_cast<float>(fps);
        auto& tm = TimeTaskManager::Instance();
        frames.frame(dt);  // the first tick only starts the stopwatch
        // The scheduler's time is still 0 here, so the task falls due exactly 1000 ms after this
        // reading.
        const double queued = frames.clock().unscaled_time;
        double ran_after = -1;
        tm.AddTimer(1000, 0, [&] { ran_after = frames.clock().unscaled_time - queued; });
        // The bound of two seconds of frames ends the loop if the task does not run; ran_after
        // then stays at -1 and fails the check below.
        for (int i = 0; i < 2 * fps && ran_after < 0; ++i) frames.frame(dt);
        EXPECT_GE(ran_after, 1.0 - 1e-6);
        // A task can be late by less than one frame, since it is looked at once per frame.
        EXPECT_LT(ran_after, 1.0 + dt);
        // Ten seconds of frames add ten seconds to the scheduler's time.
        const uint64_t before = tm.CurrentTick();
        for (int i = 0; i < 10 * fps; ++i) frames.frame(dt);
        // Fractions of a millisecond must be carried over. Cutting each frame to whole
        // milliseconds at 144 fps would count 6 instead of about 6.94, losing some 1360 ms over
        // 1440 frames.
        EXPECT_NEAR(static_cast<double>(tm.CurrentTick() - before), 10000.0, 1.0);
    }
}

TEST_F(Scheduler, TheTickerLogsAFailingTaskInsteadOfBreakingTheFrame) {
    auto& tm = TimeTaskManager::Instance();
    tm.AddTimer(0, 0, [] { throw std::runtime_error("bad task"); });
    zel::log::Capture log;
    // A direct Tick passes the exception to its caller; here the ticker must catch it, so the
    // frame completes and the message ends up in the log.
    EXPECT_NO_THROW(world.frame(0.02f));
    EXPECT_TRUE(log.contains("bad task"));
}

TEST_F(Scheduler, TheTickerDoesNotCreateTheSchedulerAgainAfterAReset) {
    TimeTaskManager::Instance();
    Util::SingletonRegistry::resetAll();
    // The ticker object is still in the world after the reset, so this frame runs it with no
    // scheduler. Going through Instance() there would bring one back.
    world.frame(0.02f);
    EXPECT_FALSE(TimeTaskManager::Exists());
}

TEST_F(Scheduler, TasksAddedFromManyThreadsGetDistinctIdsAndAllRun) {
    auto& tm = TimeTaskManager::Instance();
    constexpr int kThreads = 4, kEach = 500;
    // Sized before the threads start, and each thread appends only to its own vector, so the
    // scheduler is the one thing they contend for.
    std::vector<std::vector<uint32_t>> ids(kThreads);
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) ids[t].push_back(tm.AddTimer(0, 0, [&] { ++runs; }));
        });
    for (auto& th : threads) th.join();
    std::set<uint32_t> all;
    for (auto& v : ids) all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(*all.begin(), 1u);
    // 2000 distinct ids with 1 as the lowest and 2000 as the highest leave no gaps.
    EXPECT_EQ(*all.rbegin(), static_cast<uint32_t>(kThreads * kEach));
    tm.Tick();
    EXPECT_EQ(runs.load(), kThreads * kEach);
}

TEST_F(Scheduler, RepeatingTasksKeepRunningPastTwoToTheThirtyTwoMilliseconds) {
    auto& tm = TimeTaskManager::Instance();
    tm.Tick();
    advance_ms(4294967000.0);  // 296 ms short of the 32-bit limit
    tm.Tick();
    int runs = 0;
    tm.AddTimer(0, 250, [&] { ++runs; });
    // The ticks fall at 4294967000, then every 250 ms, and the third, at 4294967500, is past 2^32.
    // A due time cut to 32 bits would wrap there to 204 and look long overdue, so the count would
    // no longer be one run per tick.
    for (int i = 0; i < 5; ++i) {
        tm.Tick();
        advance_ms(250);
    }
    EXPECT_GT(tm.CurrentTick(), 4294967296u);
    EXPECT_EQ(runs, 5);
}

}  // namespace
