#pragma once
// A stopwatch on the host's real clock (Time::unscaled_time).
#include <cstdint>

class Stopwatch {
public:
    void Start();
    void Stop();
    // Stopped, at zero.
    void Reset();
    // At zero, running.
    void Restart();
    [[nodiscard]] bool IsRunning() const { return m_running; }
    // Whole milliseconds, truncated. A host clock that went back (a new
    // world) adds nothing to the running span.
    [[nodiscard]] uint64_t ElapsedMilliseconds() const;
    // ElapsedMilliseconds, then running again from the part of a millisecond
    // that was left over, so laps taken every frame add up to the real time.
    uint64_t Lap();

private:
    double RunningSpan() const;
    [[nodiscard]] long long ElapsedMicroseconds() const;

    double m_accumulated = 0;  // seconds of the spans already stopped
    double m_startedAt = 0;
    bool m_running = false;
};
