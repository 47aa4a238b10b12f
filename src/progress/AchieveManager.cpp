/*
 * Keeps a counter per kind of achievement in the live profile and opens ball skins from them. Most
 * operations hand their kind number to add(), which sums, or raise(), which keeps the best;
 * addDieSco() overwrites. Each path stores the counter first and then calls addAchieveInfo(),
 * which compares the stored value with the rows of kBallRelock. The text functions read the same
 * table to word a condition and its progress, and change nothing.
 */
#include "progress/AchieveManager.h"

#include <algorithm>
#include <limits>

#include "ads/AndroidControl.h"
#include "platform/saturating.h"
#include "progress/BallRelock.h"
#include "progress/Profile.h"
#include "progress/SaveDataManager.h"
#include "progress/UserInfo.h"
#include "engine/text/Texts.h"

namespace {

// Rows 0 and 1 need nothing, so the scan starts at 2; 51 is the last index of the 52-slot table.
constexpr int kFirstLockedSkin = 2;
constexpr int kLastSkin = 51;

const AchieveData* row(int ind) {
    if (ind < 0 || static_cast<std::size_t>(ind) >= kBallRelock.size()) return nullptr;
    return &kBallRelock[static_cast<std::size_t>(ind)];
}

// DieSco wants an exact hit: with a target of 50, a run ending on 49 or 51 fails. Other kinds pass
// at or above target(), which picks m_num or m_nval by kind.
bool met(const AchieveData& cond, int64_t counter) {
    if (cond.m_condInd == static_cast<int64_t>(AchieveKind::DieSco)) return counter == cond.m_nval;
    return counter >= cond.target();
}

}  // namespace

UserInfo& AchieveManager::user() { return SaveDataManager::Instance().getUserInfo(); }

void AchieveManager::add(int kind, int64_t num) {
    auto& c = user().AchieveInfos[static_cast<std::size_t>(kind)];
    // Stopping at the top keeps a runaway counter from wrapping to negative
    // and locking its own progress text.
    c = zel::saturating_add(c, num);
    addAchieveInfo(kind);
}

// The counter only moves up: with 40 stored, 25 leaves 40 and 55 makes it 55. Skins are checked
// either way.
void AchieveManager::raise(int kind, int64_t num) {
    auto& c = user().AchieveInfos[static_cast<std::size_t>(kind)];
    c = std::max(c, num);
    addAchieveInfo(kind);
}

void AchieveManager::CountWatchedAds() {
    AndroidControl::SetAdWatchedHook([] { Profile::countWatchedAd(); });
}

void AchieveManager::addGetPoints(int64_t num) { raise(1, num); }
void AchieveManager::addRunMission(int32_t) { add(2, 1); }
void AchieveManager::addSeeAd(int64_t num) { add(3, num); }
void AchieveManager::addGetDiamond(int64_t num) { raise(4, num); }
void AchieveManager::addBreakScMax(int64_t num) { add(5, num); }

// Replaces even a higher value, so the check must follow before the next run overwrites it. A skin
// opened here stays open, as addAchieveInfo() only ever writes 1.
void AchieveManager::addDieSco(int64_t num) {
    user().AchieveInfos[6] = num;
    addAchieveInfo(6);
}

void AchieveManager::addSaveGetSco(int64_t num) { add(7, num); }
void AchieveManager::addCostDiamond(int64_t num) { add(8, num); }
void AchieveManager::addRollGift(int64_t num) { add(9, num); }
void AchieveManager::addGetPointsNon(int64_t num) { raise(10, num); }

void AchieveManager::addPlayOnce(int64_t num) {
    add(11, num);
    add(12, num);
}

void AchieveManager::addAchieveInfo(int tp) {
    if (!AchieveData::isKnownKind(tp)) return;
    UserInfo& u = user();
    const int64_t counter = u.AchieveInfos[static_cast<std::size_t>(tp)];
    for (int k = kFirstLockedSkin; k <= kLastSkin; ++k) {
        const AchieveData* cond = row(k);
        // A nonzero BallABuyTp marks a skin that is already open; it keeps the value it has.
        if (!cond || u.BallABuyTp[static_cast<std::size_t>(k)] != 0 || cond->m_condInd != tp) continue;
        if (met(*cond, counter)) u.BallABuyTp[static_cast<std::size_t>(k)] = 1;
    }
}

std::optional<AchieveManager::ReLockWords> AchieveManager::GetBallReLockWords(int ind) {
    const AchieveData* c = row(ind);
    if (!c) return std::nullopt;
    const std::string nval = std::to_string(c->m_nval);
    const std::string num = std::to_string(c->m_num);
    using text::T;
    // The kinds in AchieveData::readsNum pass num and the others nval, so the text names the
    // number met() compares with; change both together. Kind 3 passes no number.
    switch (c->m_condInd) {
        case 1: return ReLockWords{T::UnlockGetScore, nval};
        case 2: return ReLockWords{T::UnlockCompleteMissions, num};
        case 3: return ReLockWords{T::UnlockWatchVideo, {}};
        case 4: return ReLockWords{T::UnlockGetGems, nval};
        case 5: return ReLockWords{T::UnlockBreakBest, num};
        case 6: return ReLockWords{T::UnlockDieOnScore, nval};
        case 7: return ReLockWords{T::UnlockScoreAfterSave, nval};
        case 8: return ReLockWords{T::UnlockSpendGems, nval};
        case 9: return ReLockWords{T::UnlockSpinWheel, num};
        case 10: return ReLockWords{T::UnlockScoreNoGems, nval};
        case 11: return ReLockWords{T::UnlockMissionsOneGame, num};
        case 12: return ReLockWords{T::UnlockPlayMissions, num};
        default: return std::nullopt;
    }
}

std::string AchieveManager::GetBallReLockStr(int ind) {
    const auto words = GetBallReLockWords(ind);
    return words ? text::Format(words->key, {words->number}) : std::string();
}

std::string AchieveManager::GetBallReLockJinduStr(int ind) { return GetBallReLockJinduStr(user(), ind); }

std::string AchieveManager::GetBallReLockJinduStr(const UserInfo& u, int ind) {
    const AchieveData* c = row(ind);
    if (!c || !AchieveData::isKnownKind(c->m_condInd)) return {};
    // The last run's points say nothing about how close an exact target is.
    if (c->m_condInd == static_cast<int64_t>(AchieveKind::DieSco)) return "0 / " + std::to_string(c->m_num);
    // The counter is not capped at the target: 120 points against 100 reads "120 / 100".
    return std::to_string(u.AchieveInfos[static_cast<std::size_t>(c->m_condInd)]) + " / " +
           std::to_string(c->target());
}
