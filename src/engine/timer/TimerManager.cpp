/*
 * Keeps a trigger time and a last-read time on the wrapping seconds clock. Start, Stop and
 * Continue change only the running flag, so seconds that pass while stopped still count against
 * the trigger; Restart moves it.
 */
#include "engine/timer/TimerManager.h"

#include "engine/timer/SystemManager.h"

TimerManager::TimerManager(int32_t second, bool iscountdown) : TimerManager(second, iscountdown, std::nullopt) {}

TimerManager::TimerManager(int32_t second, bool iscountdown, TimerArgs args)
    : TimerManager(second, iscountdown, std::optional<TimerArgs>(std::move(args))) {}

TimerManager::TimerManager(int32_t second, bool iscountdown, std::optional<TimerArgs> args)
    : bIsCountDown(iscountdown), m_TimeOffset(second), m_Args(std::move(args)) {
    m_CurrentTime = SystemManager::GetLocSystemTime();
    m_TriggerTime = WrappingAdd(m_CurrentTime, second);
}

void TimerManager::Start() { b_IsTricking = true; }

void TimerManager::Stop() { b_IsTricking = false; }

void TimerManager::Continue() { b_IsTricking = true; }

void TimerManager::Restart() {
    b_IsTricking = true;
    m_CurrentTime = SystemManager::GetLocSystemTime();
    m_TriggerTime = WrappingAdd(m_CurrentTime, m_TimeOffset);
}

void TimerManager::ResetTriggerTime(int32_t second) {
    m_TimeOffset = second;
    Restart();
}

void TimerManager::Update() {
    if (!b_IsTricking || !bIsCountDown) return;
    m_CurrentTime = SystemManager::GetLocSystemTime();
    // Zero still counts as running: with a trigger at 105, a clock reading of 105 returns here and
    // 106 ends the countdown.
    if (WrappingSub(m_TriggerTime, m_CurrentTime) >= 0) return;
    // Cleared before the callbacks, so a Restart made inside OnFinished stays in force.
    b_IsTricking = false;
    // The owner may drop the timer from inside OnFinished: keep what the
    // second callback needs.
    auto over = onTimerOver;
    auto args = m_Args;
    if (auto finished = OnFinished) finished();
    if (over) over(args);
}

bool TimerManager::IsTimeFinished() const { return !b_IsTricking; }

int32_t TimerManager::GetElapsedTime() const {
    if (bIsCountDown) return b_IsTricking ? WrappingSub(m_TriggerTime, m_CurrentTime) : 0;
    // Update leaves m_CurrentTime alone here: duration 10, started at 100, now 130 gives 40.
    return WrappingSub(WrappingAdd(SystemManager::GetLocSystemTime(), m_TimeOffset), m_CurrentTime);
}
