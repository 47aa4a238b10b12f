#include "engine/timer/Stopwatch.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"

namespace {
double HostNow() { return zel::time().unscaled_time; }
}  // namespace

double Stopwatch::RunningSpan() const { return m_running ? std::max(0.0, HostNow() - m_startedAt) : 0.0; }

void Stopwatch::Start() {
    if (m_running) return;
    m_startedAt = HostNow();
    m_running = true;
}

void Stopwatch::Stop() {
    m_accumulated += RunningSpan();
    m_running = false;
}

void Stopwatch::Reset() {
    m_accumulated = 0;
    m_running = false;
}

void Stopwatch::Restart() {
    m_accumulated = 0;
    m_startedAt = HostNow();
    m_running = true;
}

long long Stopwatch::ElapsedMicroseconds() const {
    // The clock adds float frame times: 0.7f is 0.69999998 s. Rounding to the
    // microsecond first keeps such a frame at 700 ms instead of 699.
    return std::max(0LL, std::llround((m_accumulated + RunningSpan()) * 1e6));
}

uint64_t Stopwatch::ElapsedMilliseconds() const { return static_cast<uint64_t>(ElapsedMicroseconds()) / 1000; }

uint64_t Stopwatch::Lap() {
    const double total = m_accumulated + RunningSpan();
    const uint64_t ms = ElapsedMilliseconds();
    // The exact rest, not a rounded one: rounding it every frame would drift
    // too. It may be a hair below zero when the reading was rounded up.
    m_accumulated = total - static_cast<double>(ms) / 1000.0;
    m_startedAt = HostNow();
    m_running = true;
    return ms;
}
