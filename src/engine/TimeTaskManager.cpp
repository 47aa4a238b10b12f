/*
 * Runs queued actions against a millisecond clock that moves only when Tick adds a stopwatch lap
 * to it. AddTimer fills a task in through GetTimeTask and appends it under m_queueLock; Tick takes
 * due tasks off the head under the same lock. AttachTicker provides the scene component that
 * drives Tick.
 */
#include "engine/TimeTaskManager.h"

#include "engine/TimeTaskTicker.h"
#include "platform/world.h"

void TimeTaskManager::Init() {
    {
        std::lock_guard lock(m_queueLock);
        m_queue.clear();
    }
    m_stopWatch.Reset();
    AttachTicker();
}

std::shared_ptr<AbstractTimeTask> TimeTaskManager::GetTimeTask(std::shared_ptr<AbstractTimeTask> task,
                                                               uint32_t start, int32_t interval,
                                                               TimeTaskAction action) {
    if (!task) return task;
    task->SetInterval(interval);
    uint32_t id = ++m_uiNextTimeId;
    if (id == 0) id = ++m_uiNextTimeId;  // 0 is never an id, even after 2^32 tasks
    task->SetTimeId(id);
    // With the clock at 1000 and start 500 the task is due at 1500. The clock stands still between
    // ticks, so the offset counts from the last tick.
    task->SetNextTick(CurrentTick() + start);
    task->SetAction(std::move(action));
    return task;
}

uint32_t TimeTaskManager::AddTimer(uint32_t start, int32_t interval, TimeTaskAction action) {
    auto task = GetTimeTask(std::make_shared<TimeTask>(), start, interval, std::move(action));
    std::lock_guard lock(m_queueLock);
    m_queue.push_back(task);
    return task->TimeId();
}

void TimeTaskManager::Tick() {
    // The fraction of a millisecond stays on the watch: dropping it every
    // frame would make tasks late by up to a millisecond a frame.
    m_uiTick.fetch_add(m_stopWatch.Lap(), std::memory_order_relaxed);
    const uint64_t now = CurrentTick();
    for (;;) {
        std::shared_ptr<AbstractTimeTask> task;
        {
            std::lock_guard lock(m_queueLock);
            if (m_queue.empty() || now < m_queue.front()->NextTick()) return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
            if (task->Interval() > 0) {
                // The next due time builds on the old one, not on now, so lateness does not add
                // up. A 100 ms task due at 1000 but reached at 1130 is next due at 1100, and can
                // run again within this same tick.
                task->SetNextTick(task->NextTick() + static_cast<uint64_t>(task->Interval()));
                m_queue.push_back(task);
            }
        }
        // Runs with the lock released: an action may call AddTimer, which would deadlock on the
        // non-recursive mutex.
        task->DoAction();
    }
}

size_t TimeTaskManager::PendingCount() const {
    std::lock_guard lock(m_queueLock);
    return m_queue.size();
}

TimeTaskTicker* TimeTaskManager::AttachTicker() {
    zel::World* world = zel::World::current();
    if (!world) return nullptr;
    static zel::Ref<TimeTaskTicker> attached;
    // A ticker left in another world, or on its way to destruction, counts as absent and is
    // replaced.
    if (TimeTaskTicker* t = attached.get(); t && &t->world() == world && !t->destroy_pending()) return t;
    zel::GameObject* host = zel::GameObject::create("TimeTaskManager");
    if (!host) return nullptr;
    host->dont_destroy_on_load();
    auto* ticker = host->add_component<TimeTaskTicker>();
    attached.reset(ticker);
    return ticker;
}
