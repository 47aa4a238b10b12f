// Profile texts as a stored "SaveData": loading never harms, a text it could
// not take whole is kept aside byte for byte (its beginning, when long),
// skin numbers and every other member stay in the ranges play gives them,
// save-then-load gives the same text, and the game's arithmetic on whatever
// was loaded stays defined (UBSan stops the run otherwise).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "fuzz_support.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "progress/AchieveManager.h"
#include "progress/Profile.h"
#include "progress/SaveDataManager.h"
#include "run/GameManager.h"

namespace {

void fresh(const std::string& stored) {
    Util::SingletonRegistry::resetAll();
    EventsMgr::ResetForTests();
    zel::install_prefs(zel::Prefs{});
    zel::prefs().set_string("SaveData", stored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    static zel::Random rng(1);
    UserInfo::SetRandomSource(&rng);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fresh(text);
    SaveDataManager& saves = SaveDataManager::Instance();
    saves.ReadData();
    if (zel::prefs().has_key("SaveData.corrupt")) {
        const std::string kept = zel::prefs().get_string("SaveData.corrupt");
        FUZZ_CHECK(kept == text || (text.size() > SaveDataManager::kKeptAsideBytes / 6 && text.compare(0, kept.size(), kept) == 0));
    }

    UserInfo& u = saves.getUserInfo();
    FUZZ_CHECK(u.BallTp == 1 || u.BallTp == 2);
    FUZZ_CHECK(u.RBallInd >= 0 && u.RBallInd <= UserInfo::kBallSkinMax);
    FUZZ_CHECK(u.RTunnelInd >= 0 && u.RTunnelInd <= UserInfo::kTunnelSkinMax);
    FUZZ_CHECK(u.Gold >= 0 && u.BestScore >= 0 && u.Lv >= 1 && u.LvExp >= 0 && u.LvExpMax >= 1);
    for (auto flag : u.BallCBuyTp) FUZZ_CHECK(flag == 0 || flag == 1);
    for (auto flag : u.ChaPass) FUZZ_CHECK(flag == 0 || flag == 1);
    for (auto count : u.AchieveInfos) FUZZ_CHECK(count >= 0);
    const int32_t ball = u.BallInd();
    const int32_t tube = u.TunnelInd();
    FUZZ_CHECK(ball >= 1 && ball <= UserInfo::kBallSkinMax);
    FUZZ_CHECK(tube >= 1 && tube <= UserInfo::kTunnelSkinMax);

    const std::string saved = SaveDataManager::toSaveText(saves.m_Data);
    fresh(saved);
    FUZZ_CHECK(SaveDataManager::Instance().ReadData());
    FUZZ_CHECK(SaveDataManager::toSaveText(SaveDataManager::Instance().m_Data) == saved);
    FUZZ_CHECK(!zel::prefs().has_key("SaveData.corrupt"));

    // What a run, the wheel, the shop and a level-up do to the loaded values.
    GameManager& gm = GameManager::Instance();
    const UserInfo& live = gm.user();
    (void)gm.addCoin(500);
    (void)gm.addCoin(-500);
    gm.addLvExp(1000);
    FUZZ_CHECK(live.LvExp <= live.LvExpMax);
    Profile::levelUp();
    AchieveManager& am = AchieveManager::Instance();
    am.addPlayOnce(1);
    am.addGetPoints(1000);
    am.addSaveGetSco(1000);
    am.addCostDiamond(500);
    for (int k = 1; k <= UserInfo::kBallSkinMax; ++k) (void)gm.GetBallReLockJinduStr(k);
    (void)gm.buyRoadSkin(5);
    return 0;
}
