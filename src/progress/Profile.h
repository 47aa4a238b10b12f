#pragma once
// The one door through which the profile changes. Screens, the run and the
// hosts read the live profile (Profile::user(), or GameManager::user()) and
// change it only through the operations below; each says when the change
// reaches disk.
//
//   the change                        operation               reaches disk
//   ---------------------------------------------------------------------------
//   select a ball / a tube            selectBall, selectTube  at once
//   buy a tube (gems, tube, counter)  buyTube                 at once, one write
//   sound / vibration switch          setSound, setVibration  at once
//   a level up                        levelUp                 at once
//   a run's result                    bookRun                 at once, one write
//   experience                        addExperience           at once
//   gems: a payout, a spend           addGems, payRunGems     at once, one write
//   a prize wheel spin counted        countWheelSpin          at once
//   a video watched counted           countWatchedAd          at once
//   a new visit of the menu           newMenuVisit            with the next write
//   the random skin drawn for it      UserInfo::BallInd(),    with the next write
//                                     UserInfo::TunnelInd()
//
// "At once" is before the call returns, so a game killed the moment after
// keeps the change; a call that changes nothing writes nothing. The random
// draws are no choice of the player's: they go to disk with whatever is
// written next, or at the latest when the screen is switched off (flush).
//
// Changes that one event makes together (a run's booking and the level-up
// its fail panel books) are written once, together, inside a Batch. A write
// that fails keeps the whole profile live in memory, and the next change or
// flush tries all of it again (SaveDataManager::SaveDate).
//
// Main thread only.
#include <cstdint>

#include "progress/UserInfo.h"

class Profile {
public:
    // The live profile, read-only. Valid for the rest of the process.
    [[nodiscard]] static const UserInfo& user();

    // Every change made while at least one Batch is alive is written once,
    // when the outermost one ends (or flush() runs). Not copyable; nest freely.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // The shop's selection: ball skin ind (0 = the random ball, else 1..51),
    // tube skin ind (0 = the random tube, else 1..20). Which skins a player
    // may select is the shop's rule; a number outside the tables is refused
    // (false, nothing changes).
    static bool selectBall(int32_t ind);
    static bool selectTube(int32_t ind);

    enum class Buy {
        Bought,      // the gems are spent and the tube is owned
        Owned,       // it was owned already: nothing is spent or written
        TooFewGems,  // nothing changes
        NoSuchSkin,  // not a tube skin number: nothing changes
    };
    // Tube skin ind for price gems: the gems, the tube and the gems-spent
    // counter go to disk in one write.
    static Buy buyTube(int32_t ind, int32_t price);

    static void setSound(bool on);
    static void setVibration(bool on);

    // One level up: Lv + 1, no experience, 10 x the new level + 100 needed.
    static void levelUp();

    // Experience, never beyond LvExpMax.
    static void addExperience(int32_t exp);

    // Adds (or, negative, spends) gems; false, changing nothing, when the
    // balance would go below zero. A spend counts as gems spent. Tells the
    // gem counters ("Coin_Reflush").
    static bool addGems(int64_t delta);

    // An endless run's gems paid on the way home, with the achievement that
    // counts the most one run paid.
    static bool payRunGems(int32_t gems);

    // What a run that has ended puts into the profile.
    struct RunResult {
        int32_t gameTp = 0;           // 0 the endless run, 1..50 the level
        int32_t points = 0;           // points of the run
        int32_t gems = 0;             // gems picked up (paid separately, on the way home)
        bool revived = false;         // revived at least once
        int32_t pointsAfterRevive = 0;
        bool won = false;             // a level reached its finish
    };
    // An endless run: best score, experience and its counters; every run
    // counts as played; a level won is marked passed (the first time, one
    // more level won).
    static void bookRun(const RunResult& run);

    static void countWheelSpin();
    static void countWatchedAd();

    // The menu starts a visit: the random skins are drawn afresh for it.
    static void newMenuVisit();

    // Writes what has not reached disk yet (a draw of this visit, a write
    // that failed), for the moments a screen is switched off or the app goes
    // away. False when the profile could not reach disk.
    static bool flush();

private:
    // The end of one change: written now unless a Batch holds it.
    static bool changed();
    static UserInfo& live();
    // A selection of field (0..max): refused outside, written when it changes.
    static bool select(int32_t& field, int32_t ind, int32_t max, const char* what);
};
