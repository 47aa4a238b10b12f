/*
 * Changes the live profile held by SaveDataManager and gets the changes written. The operations
 * alter its fields in place and, newMenuVisit() aside, report through changed(), which saves at
 * once or, while a Batch is alive, only marks a change as pending. The outermost Batch then saves
 * once as it is destroyed. Operations that build on others open a Batch of their own, so the inner
 * saves merge into one write. SaveChanges() compares the whole profile text with the stored one,
 * so after a working save unchanged data is not written again.
 */
#include "progress/Profile.h"

#include <algorithm>
#include <string>

#include "engine/EventsMgr.h"
#include "platform/log.h"
#include "platform/saturating.h"
#include "progress/AchieveManager.h"
#include "progress/SaveDataManager.h"

namespace {

// Batches alive, and whether a change waits for the outermost one to end;
// only the main thread changes the profile.
int g_batchDepth = 0;
bool g_pending = false;

template <std::size_t N>
bool inTable(int32_t ind, const std::array<int32_t, N>&) {
    // The sign is tested first, since a negative number cast to size_t would turn into a huge one.
    return ind >= 0 && static_cast<std::size_t>(ind) < N;
}

}  // namespace

const UserInfo& Profile::user() { return live(); }

UserInfo& Profile::live() { return SaveDataManager::Instance().getUserInfo(); }

Profile::Batch::Batch() { ++g_batchDepth; }

Profile::Batch::~Batch() {
    // The depth falls in the first test, so it is counted down even when nothing is pending.
    if (--g_batchDepth > 0 || !g_pending) return;
    g_pending = false;
    SaveDataManager::Instance().SaveChanges();
}

bool Profile::changed() {
    if (g_batchDepth > 0) {
        g_pending = true;
        return true;
    }
    return SaveDataManager::Instance().SaveChanges();
}

// Does not look at g_batchDepth: inside a Batch it saves at once. g_pending stays set, so the end
// of the Batch compares again and writes only if something changed since.
bool Profile::flush() { return SaveDataManager::Instance().SaveChanges(); }

bool Profile::select(int32_t& field, int32_t ind, int32_t max, const char* what) {
    if (ind < 0 || ind > max) {
        zel::log::error(std::string("Profile: no ") + what + " skin " + std::to_string(ind) + " to select");
        return false;
    }
    if (field == ind) return true;
    field = ind;
    changed();
    return true;
}

bool Profile::selectBall(int32_t ind) { return select(live().RBallInd, ind, UserInfo::kBallSkinMax, "ball"); }

bool Profile::selectTube(int32_t ind) { return select(live().RTunnelInd, ind, UserInfo::kTunnelSkinMax, "tube"); }

Profile::Buy Profile::buyTube(int32_t ind, int32_t price) {
    UserInfo& u = live();
    if (!inTable(ind, u.BallCBuyTp)) {
        zel::log::error("Profile: no tube skin " + std::to_string(ind) + " to buy");
        return Buy::NoSuchSkin;
    }
    if (u.BallCBuyTp[static_cast<std::size_t>(ind)] == 1) return Buy::Owned;
    // Holds back the save inside addGems() until the tube is marked as owned. A refused spend
    // marks nothing as pending, so this Batch then ends without a write.
    Batch one;
    if (!addGems(-static_cast<int64_t>(price))) return Buy::TooFewGems;
    u.BallCBuyTp[static_cast<std::size_t>(ind)] = 1;
    changed();
    return Buy::Bought;
}

void Profile::setSound(bool on) {
    if (live().SoundState == on) return;
    live().SoundState = on;
    changed();
}

void Profile::setVibration(bool on) {
    if (live().YaoState == on) return;
    live().YaoState = on;
    changed();
}

void Profile::levelUp() {
    UserInfo& u = live();
    u.Lv = zel::saturating_add<int32_t>(u.Lv, 1);
    u.LvExp = 0;
    // Uses the level just raised: going from 4 to 5 sets 10 x 5 + 100 = 150.
    u.LvExpMax = zel::saturating_add<int32_t>(zel::saturating_mul<int32_t>(10, u.Lv), 100);
    changed();
}

void Profile::addExperience(int32_t exp) {
    UserInfo& u = live();
    // With 140 of 150, a gain of 30 stops at 150. At the cap a further gain changes nothing and is
    // not written; the level itself rises only through levelUp().
    const int32_t after = std::min(zel::saturating_add<int32_t>(u.LvExp, exp), u.LvExpMax);
    if (after == u.LvExp) return;
    u.LvExp = after;
    changed();
}

bool Profile::addGems(int64_t delta) {
    UserInfo& u = live();
    const int64_t after = zel::saturating_add<int64_t>(u.Gold, delta);
    // Tested before a field is touched: a balance of 50 and a delta of -80 make -30, which is
    // refused with nothing to undo.
    if (after < 0) return false;
    {
        Batch one;
        u.Gold = after;
        if (delta < 0) AchieveManager::Instance().addCostDiamond(zel::saturating_mul<int64_t>(delta, -1));
        changed();
    }
    // The inner block has ended its Batch, so unless an outer one is alive the save has been tried
    // before listeners hear of the new balance.
    EventsMgr::Instance().TriggerEvent(EventKeys::Coin_Reflush);
    return true;
}

bool Profile::payRunGems(int32_t gems) {
    Batch one;
    const bool paid = addGems(gems);
    AchieveManager::Instance().addGetDiamond(gems);
    changed();
    return paid;
}

void Profile::bookRun(const RunResult& run) {
    // addExperience() calls changed() itself; this Batch holds that back until the counters and
    // the passed mark are in as well.
    Batch one;
    AchieveManager& achieve = AchieveManager::Instance();
    UserInfo& u = live();
    if (run.gameTp == 0) {
        if (u.BestScore < run.points) {
            achieve.addBreakScMax(1);
            u.BestScore = run.points;
        }
        addExperience(run.points);
        achieve.addDieSco(run.points);
        if (run.gems == 0) achieve.addGetPointsNon(run.points);
        if (run.revived) achieve.addSaveGetSco(run.pointsAfterRevive);
        achieve.addGetPoints(run.points);
    }
    achieve.addPlayOnce(1);
    if (run.won && inTable(run.gameTp, u.ChaPass)) {
        auto& passed = u.ChaPass[static_cast<std::size_t>(run.gameTp)];
        // Looked at before the mark is set, so winning the same level again does not count a
        // second time.
        if (passed == 0) achieve.addRunMission(run.gameTp);
        passed = 1;
    }
    changed();
}

void Profile::countWheelSpin() {
    AchieveManager::Instance().addRollGift(1);
    changed();
}

void Profile::countWatchedAd() {
    AchieveManager::Instance().addSeeAd(1);
    changed();
}

// Leaves out changed(), so opening the menu causes no write by itself.
void Profile::newMenuVisit() {
    UserInfo& u = live();
    u.m_RandBallInd = 0;
    u.m_RandTunnlInd = 0;
}
