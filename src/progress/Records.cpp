/*
 * Keeps running totals and a short list of the best endless runs, stored as one JSON text. Init()
 * loads the text; after that a run goes through beginRun(), startClock() when the ball moves, and
 * bookRun() when it ends, with addRevive() and another startClock() and bookRun() for a revived
 * one. The members about the run in progress remember what its earlier bookings added, which lets
 * a later booking add only the difference. beginRun() must therefore come before each new run, or
 * its points would be taken for a continuation of the last one.
 */
#include "progress/Records.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/saturating.h"
#include "progress/LocalDataManager.h"

namespace {

using nlohmann::json;

// Reads one number without throwing. A missing, negative or non-numeric value gives the fallback,
// and a whole number too large for T gives T's maximum: 3000000000 read as int32_t becomes
// 2147483647.
template <class T>
T readNumber(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    if constexpr (std::is_floating_point_v<T>) {
        const double v = it->get<double>();
        return std::isfinite(v) && v >= 0 ? static_cast<T>(v) : fallback;
    } else {
        if (it->is_number_float()) return fallback;
        // Handled apart from signed values, because an unsigned number above the int64_t maximum
        // would turn negative if fetched as int64_t.
        if (it->is_number_unsigned()) {
            const auto v = it->get<uint64_t>();
            return v > static_cast<uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                               : static_cast<T>(v);
        }
        const auto v = it->get<int64_t>();
        if (v < 0) return fallback;
        return v > static_cast<int64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                         : static_cast<T>(v);
    }
}

// Checks the shape only, four, two and two digits with hyphens between; the calendar is not
// consulted.
bool plausibleDate(const std::string& d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (d[i] < '0' || d[i] > '9') return false;
    return true;
}

}  // namespace

void Records::Init() { fromJson(LocalDataManager::Instance().getStringValue(kStoreKey, "")); }

void Records::fromJson(const std::string& text) {
    // Cleared before anything is read, so each early return leaves fresh records. The state of the
    // run in progress is not touched; beginRun() resets that.
    m_totals = {};
    m_best.clear();
    if (text.empty()) return;
    // With exceptions switched off, a text that fails to parse comes back as a discarded value,
    // which the object test below also catches.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        zel::log::warning("Records: the stored records do not parse; starting afresh");
        return;
    }
    m_totals.runs = readNumber<int64_t>(j, "runs", 0);
    m_totals.points = readNumber<int64_t>(j, "points", 0);
    m_totals.gems = readNumber<int64_t>(j, "gems", 0);
    m_totals.levelsWon = readNumber<int64_t>(j, "levelsWon", 0);
    m_totals.revives = readNumber<int64_t>(j, "revives", 0);
    m_totals.seconds = readNumber<double>(j, "seconds", 0.0);
    auto best = j.find("best");
    if (best == j.end() || !best->is_array()) return;
    for (const json& e : *best) {
        if (!e.is_object() || m_best.size() == kBestRuns) continue;
        Run r;
        r.points = readNumber<int32_t>(e, "points", 0);
        r.gems = readNumber<int32_t>(e, "gems", 0);
        auto d = e.find("date");
        // A date of another shape leaves the field empty, but the run keeps its place in the list.
        if (d != e.end() && d->is_string() && plausibleDate(d->get<std::string>())) r.date = d->get<std::string>();
        m_best.push_back(r);
    }
    // A hand-edited file may list them in any order.
    std::stable_sort(m_best.begin(), m_best.end(), [](const Run& a, const Run& b) { return a.points > b.points; });
}

// The key names must match those fromJson() looks up; a key changed on one side only would read
// back as its default.
std::string Records::toJson() const {
    json best = json::array();
    for (const Run& r : m_best) best.push_back({{"points", r.points}, {"gems", r.gems}, {"date", r.date}});
    const json j = {{"runs", m_totals.runs},         {"points", m_totals.points},   {"gems", m_totals.gems},
                    {"levelsWon", m_totals.levelsWon}, {"revives", m_totals.revives}, {"seconds", m_totals.seconds},
                    {"best", best}};
    return j.dump();
}

bool Records::save() const {
    if (LocalDataManager::Instance().setStringValue(kStoreKey, toJson())) return true;
    zel::log::warning("Records: could not be saved; kept for the next try");
    return false;
}

void Records::beginRun(int32_t tp, int32_t bestBefore) {
    m_tp = tp;
    m_bestBefore = bestBefore;
    m_booked = false;
    m_bookedPoints = 0;
    m_bookedGems = 0;
    m_points = 0;
    m_clockRunning = false;
    m_bestIndex = -1;
}

void Records::startClock(double now) {
    m_clockRunning = true;
    m_clockStart = now;
}

void Records::bookRun(int32_t points, int32_t gems, bool won, double now) {
    // Only time between startClock() and a booking counts. A start at 10, a crash at 40, a revive
    // at 55 and an end at 70 add 30 + 15 = 45 seconds.
    if (m_clockRunning && now > m_clockStart) m_totals.seconds += now - m_clockStart;
    m_clockRunning = false;
    // A run booked at 120 points, revived and booked again at 200 adds 120, then 80, and raises
    // the run count once.
    if (!m_booked) m_totals.runs = zel::saturating_add<int64_t>(m_totals.runs, 1);
    m_booked = true;
    // Points and gems only grow within a run; what a revived run makes after
    // its last booking is what is new.
    m_totals.points = zel::saturating_add<int64_t>(m_totals.points, std::max(0, points - m_bookedPoints));
    m_totals.gems = zel::saturating_add<int64_t>(m_totals.gems, std::max(0, gems - m_bookedGems));
    m_bookedPoints = std::max(m_bookedPoints, points);
    m_bookedGems = std::max(m_bookedGems, gems);
    m_points = points;
    // Winning a level again counts here too, unlike in Profile::bookRun(), which counts a level's
    // first win.
    if (won && m_tp > 0) m_totals.levelsWon = zel::saturating_add<int64_t>(m_totals.levelsWon, 1);
    if (m_tp == 0) placeBest(points, gems);
    save();
}

void Records::placeBest(int32_t points, int32_t gems) {
    // Takes out the entry this run's earlier booking made, so a revived run is placed anew with
    // its higher score and not listed twice.
    if (m_bestIndex >= 0 && static_cast<size_t>(m_bestIndex) < m_best.size())
        m_best.erase(m_best.begin() + m_bestIndex);
    // Reset before the early returns, so a run that misses the list leaves no index pointing at
    // another run's entry.
    m_bestIndex = -1;
    if (points <= 0) return;
    // Stops at the first entry with strictly fewer points: 200 placed into 300, 200, 100 lands at
    // index 2, behind the equal score.
    auto at = std::find_if(m_best.begin(), m_best.end(), [points](const Run& r) { return r.points < points; });
    // Taken before the insert, which may invalidate the iterator.
    const auto index = at - m_best.begin();
    if (static_cast<size_t>(index) >= kBestRuns) return;
    m_best.insert(at, Run{points, gems, Today()});
    // The new entry's index is at most 9 here, so the one cut off is an older, lower run.
    if (m_best.size() > kBestRuns) m_best.resize(kBestRuns);
    m_bestIndex = static_cast<int>(index);
}

void Records::addRevive() { m_totals.revives = zel::saturating_add<int64_t>(m_totals.revives, 1); }

// Compares with the best score noted in beginRun(), so the answer holds even after the profile's
// own best score has been raised to this run's points.
bool Records::isNewBest() const { return m_booked && m_tp == 0 && m_points > m_bestBefore; }

std::string Records::Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // An empty string stands for a day that could not be worked out; the entry is then stored
    // without a date.
    if (!localtime_r(&now, &local)) return "";
    char buf[16];
    return std::strftime(buf, sizeof buf, "%Y-%m-%d", &local) ? std::string(buf) : std::string();
}
