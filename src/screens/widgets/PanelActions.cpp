#include "screens/widgets/PanelActions.h"

#include "ads/standins/AdStage.h"
#include "screens/widgets/ToastView.h"

#include <string>

#include "ads/IAdsManager.h"
#include "platform/log.h"
#include "progress/Profile.h"
#include "run/GameManager.h"

namespace PanelActions {

void LogClick(std::string_view name) {
    IAdsManager* ads = IAdsManager::instance.get();
    if (!ads) {
        zel::log::warning("no ad orchestrator: event " + std::string(name) + " dropped");
        return;
    }
    ads->logEvent(name, EventParams{{std::string(name), "1"}});
}

void PlayRewardAd(RewardCallback callback) {
    // A video skipped before its end pays nothing and no callback comes:
    // the player is told so rather than left waiting.
    AdStage::onRewardedSkipped = [] { ToastView::Show(kVideoSkipped); };
    if (IAdsManager* ads = IAdsManager::instance.get()) {
        ads->PlayRewardAd(std::move(callback));
        return;
    }
    zel::log::warning("no ad orchestrator: rewarded video refused");
    if (callback) callback(false);
}

void PayRunGems() {
    GameManager& gm = GameManager::Instance();
    if (gm.m_gameTp != 0) return;
    if (!Profile::payRunGems(gm.m_gameScore)) zel::log::error("the run's gems were refused");
}

}  // namespace PanelActions
