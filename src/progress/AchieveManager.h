#pragma once
// The twelve achievement counters of the profile and the ball skins they
// open. Each operation updates the counter of its kind in the live profile
// (SaveDataManager's UserInfo) and at once opens every still-locked ball
// skin of that kind whose condition now holds. Nothing is shown or saved
// here: the game counts through the Profile door (progress/Profile.h), which
// writes the profile with the change that made the count.
#include <cstdint>
#include <string>

#include "engine/base/Singleton.h"
#include "engine/text/Texts.h"
#include <optional>

class UserInfo;

class AchieveManager : public Util::Singleton<AchieveManager> {
public:
    void Init() override {}

    void addGetPoints(int64_t num);      // 1: best points of an endless run (max)
    void addRunMission(int32_t missInd); // 2: a level won for the first time (+1, argument unused)
    void addSeeAd(int64_t num);          // 3: completed videos (sum)
    void addGetDiamond(int64_t num);     // 4: most gems paid out by one endless run (max)
    void addBreakScMax(int64_t num);     // 5: endless runs that beat the best score (sum)
    void addDieSco(int64_t num);         // 6: points of the last endless run (overwritten)
    void addSaveGetSco(int64_t num);     // 7: points made after a revive (sum)
    void addCostDiamond(int64_t num);    // 8: gems spent (sum)
    void addRollGift(int64_t num);       // 9: prize wheel spins (sum)
    void addGetPointsNon(int64_t num);   // 10: best points of an endless run without a gem (max)
    void addPlayOnce(int64_t num);       // 11 and 12: runs played (sum, both counters)

    // Lets the Android bridge count its completed calls as watched ads
    // (kind 3); the boot calls it once, and calling it again changes nothing.
    static void CountWatchedAds();

    // Opens every locked ball skin 2..51 of kind tp whose condition holds;
    // a tp outside 1..12 opens nothing.
    void addAchieveInfo(int tp);

    // The shop's condition text of ball skin ind, e.g. "Get10Score"; empty
    // for skins without a condition and for numbers outside the table.
    [[nodiscard]] static std::string GetBallReLockStr(int ind);
    // The same as a catalogue entry and its number (empty for a text-less
    // kind), so a label can follow the language.
    struct ReLockWords {
        text::T key;
        std::string number;
    };
    [[nodiscard]] static std::optional<ReLockWords> GetBallReLockWords(int ind);
    // The shop's progress text of ball skin ind against the live profile,
    // e.g. "37 / 100"; empty where GetBallReLockStr is.
    [[nodiscard]] static std::string GetBallReLockJinduStr(int ind);
    [[nodiscard]] static std::string GetBallReLockJinduStr(const UserInfo& user, int ind);

private:
    static UserInfo& user();
    void add(int kind, int64_t num);
    void raise(int kind, int64_t num);
};
