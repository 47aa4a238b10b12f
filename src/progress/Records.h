#pragma once
// The player's records: what every run adds up to (runs, points, gems,
// levels won, revives, time in runs) and the ten best endless runs with the
// day each was played. They live under a store key of their own ("Records"),
// beside the profile, and reach disk at once after each booking.
//
// A run is booked each time it ends: a crash, a won level, or the pause
// panel's way home. A revived run ends more than once; each later booking
// adds only what the run made since the one before, and moves the run's
// entry among the best instead of adding another, so a run counts once.
//
// Failures: a stored text that does not parse, or holds values of the wrong
// kind, gives fresh records for what it cannot read (logged); a save that
// cannot reach disk leaves the records live and is tried again at the next
// booking. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Singleton.h"

class Records : public Util::Singleton<Records> {
public:
    static constexpr const char* kStoreKey = "Records";
    static constexpr size_t kBestRuns = 10;

    struct Run {
        int32_t points = 0;
        int32_t gems = 0;
        std::string date;  // the local day it ended, "YYYY-MM-DD"
    };

    struct Totals {
        int64_t runs = 0;
        int64_t points = 0;
        int64_t gems = 0;  // picked up in runs
        int64_t levelsWon = 0;
        int64_t revives = 0;
        double seconds = 0;  // game seconds with the ball moving
    };

    void Init() override;

    // A run of game type tp is about to start, the best score standing at
    // bestBefore.
    void beginRun(int32_t tp, int32_t bestBefore);
    // The ball moves (a start, a revive) at game time now.
    void startClock(double now);
    // The run ended at game time now with these points and gems; won for a
    // level reached for its finish. Saves.
    void bookRun(int32_t points, int32_t gems, bool won, double now);
    // A revive went through. Saved with the run's next booking.
    void addRevive();

    // The run booked last is an endless run that beat the best score
    // standing when it began.
    [[nodiscard]] bool isNewBest() const;

    [[nodiscard]] const Totals& totals() const { return m_totals; }
    // Best first; among equal points the earlier stays ahead.
    [[nodiscard]] const std::vector<Run>& bestRuns() const { return m_best; }

    // The stored text, and reading one (what Init does with the store's).
    [[nodiscard]] std::string toJson() const;
    void fromJson(const std::string& text);
    bool save() const;

    // Today's date in the player's time zone, "YYYY-MM-DD".
    [[nodiscard]] static std::string Today();

private:
    void placeBest(int32_t points, int32_t gems);

    Totals m_totals;
    std::vector<Run> m_best;

    // The run in progress.
    int32_t m_tp = 0;
    int32_t m_bestBefore = 0;
    bool m_booked = false;       // this run has been booked at least once
    int32_t m_bookedPoints = 0;  // what its bookings so far added
    int32_t m_bookedGems = 0;
    int32_t m_points = 0;
    bool m_clockRunning = false;
    double m_clockStart = 0;
    int m_bestIndex = -1;  // its entry among m_best, or -1
};
