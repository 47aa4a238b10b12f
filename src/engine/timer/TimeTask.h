#pragma once
// Tasks of the millisecond scheduler (TimeTaskManager).
#include <cstdint>
#include <functional>

using TimeTaskAction = std::function<void()>;

class AbstractTimeTask {
public:
    virtual ~AbstractTimeTask() = default;

    // Unique per scheduler, from 1 upward.
    uint32_t TimeId() const { return m_uiTimeId; }
    void SetTimeId(uint32_t id) { m_uiTimeId = id; }
    // Repeat interval in milliseconds; 0 or less runs the task once.
    int32_t Interval() const { return m_iInterval; }
    void SetInterval(int32_t interval) { m_iInterval = interval; }
    // Scheduler time, in milliseconds, at which the task is due.
    uint64_t NextTick() const { return m_ulNextTick; }
    void SetNextTick(uint64_t tick) { m_ulNextTick = tick; }

    virtual const TimeTaskAction& Action() const = 0;
    virtual void SetAction(TimeTaskAction action) = 0;
    virtual void DoAction() = 0;

protected:
    uint32_t m_uiTimeId = 0;
    int32_t m_iInterval = 0;
    uint64_t m_ulNextTick = 0;
};

class TimeTask final : public AbstractTimeTask {
public:
    const TimeTaskAction& Action() const override { return m_action; }
    void SetAction(TimeTaskAction action) override { m_action = std::move(action); }
    // A task without an action is due like any other and does nothing.
    void DoAction() override {
        if (m_action) m_action();
    }

private:
    TimeTaskAction m_action;
};
