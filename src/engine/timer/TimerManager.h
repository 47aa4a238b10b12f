#pragma once
// A seconds-based timer on the seconds clock (SystemManager): a countdown to
// a trigger time, or a measure of elapsed time. It runs only while its owner
// calls Update; it belongs to the thread that owns it.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

using TimerArgs = std::vector<std::any>;

class TimerManager {
public:
    // Configured for second seconds; not running until Start.
    TimerManager(int32_t second, bool iscountdown);
    TimerManager(int32_t second, bool iscountdown, TimerArgs args);

    // Start and Continue let the timer run without moving its trigger time.
    void Start();
    void Stop();
    void Continue();
    // Runs again from now: the trigger time moves to now + the duration.
    void Restart();
    void ResetTriggerTime(int32_t second);

    // For a running countdown: ends it on the first call after the trigger
    // second has passed (a countdown of n seconds ends at least n + 1 clock
    // seconds after its start), then runs OnFinished and onTimerOver.
    void Update();

    // True once the timer is not running: a countdown that has ended, or a
    // timer stopped or never started.
    [[nodiscard]] bool IsTimeFinished() const;
    // A countdown: the seconds left as of the last check while running, 0
    // when not running. Otherwise: now + the duration - the last start.
    [[nodiscard]] int32_t GetElapsedTime() const;

    bool b_IsTricking = false;
    bool bIsCountDown = false;
    int32_t m_TimeOffset = 0;
    int32_t m_CurrentTime = 0;
    int32_t m_TriggerTime = 0;
    std::optional<TimerArgs> m_Args;
    std::function<void()> OnFinished;
    std::function<void(const std::optional<TimerArgs>&)> onTimerOver;
    // Kept for owners that set it; nothing runs it.
    std::function<void()> onSpecialEvent;

private:
    TimerManager(int32_t second, bool iscountdown, std::optional<TimerArgs> args);
};
