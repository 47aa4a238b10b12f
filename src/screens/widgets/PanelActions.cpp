#include "screens/widgets/PanelActions.h"

#include <string>

#include "ads/IAdsManager.h"
#include "platform/log.h"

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
    if (IAdsManager* ads = IAdsManager::instance.get()) {
        ads->PlayRewardAd(std::move(callback));
        return;
    }
    zel::log::warning("no ad orchestrator: rewarded video refused");
    if (callback) callback(false);
}

}  // namespace PanelActions
