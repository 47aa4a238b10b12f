#pragma once
// The millisecond task scheduler: callers queue actions with a start offset
// and an optional repeat interval; every Tick runs what is due.
//
// Who ticks: the first request for Instance in a live world puts a
// "TimeTaskManager" object there that survives scene switches and calls Tick
// once per frame (TimeTaskTicker). The scheduler's time is the host's real
// clock, as every frame advances it, so a headless run is deterministic.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/timer/Stopwatch.h"
#include "engine/timer/TimeTask.h"
#include "engine/base/Singleton.h"

class TimeTaskTicker;

class TimeTaskManager : public Util::Singleton<TimeTaskManager> {
public:
    // Empties the queue, stops the stopwatch and attaches the ticker to the
    // current world, if there is one.
    void Init() override;

    // Queues action to run start milliseconds from now, then every interval
    // milliseconds when interval > 0. Safe from any thread. Returns the id.
    uint32_t AddTimer(uint32_t start, int32_t interval, TimeTaskAction action);

    // Adds the milliseconds since the previous tick, then runs the due tasks
    // at the head of the queue. Only the head is compared: the queue keeps
    // insertion order, so a due task waits behind a head that is not due. A
    // repeating task goes to the back after each run. An action that throws
    // ends this tick and the exception reaches the caller (a repeating task
    // has been queued again by then).
    void Tick();

    // Fills task in: its interval, the next id, its due time (start from the
    // scheduler's time now) and its action. Returns the same task.
    std::shared_ptr<AbstractTimeTask> GetTimeTask(std::shared_ptr<AbstractTimeTask> task, uint32_t start,
                                                  int32_t interval, TimeTaskAction action);

    // The scheduler's time in milliseconds. Kept in 64 bits so that tasks keep
    // running after 2^32 ms (49.7 days) of uptime.
    [[nodiscard]] uint64_t CurrentTick() const { return m_uiTick.load(std::memory_order_relaxed); }
    [[nodiscard]] size_t PendingCount() const;

    // Puts the ticker into the current world unless it is there already; null
    // without a world. Hosts call it again after replacing the world.
    static TimeTaskTicker* AttachTicker();

private:
    // Ids may be handed out from several threads: atomic, so no two tasks
    // share one.
    std::atomic<uint32_t> m_uiNextTimeId{0};
    std::atomic<uint64_t> m_uiTick{0};
    std::deque<std::shared_ptr<AbstractTimeTask>> m_queue;
    Stopwatch m_stopWatch;
    mutable std::mutex m_queueLock;
};
