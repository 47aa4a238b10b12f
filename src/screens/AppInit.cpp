/*
 * Calls on two services at start and schedules two delayed hooks, one from start and one from the
 * first update.
 */
#include "screens/AppInit.h"

#include "engine/TimeTaskManager.h"
#include "progress/AchieveManager.h"

void AppInit::start() {
    TimeTaskManager::Instance();
    AchieveManager::CountWatchedAds();
    invoke("LoadPool", 2.0f, [this] { LoadPool(); });
}

void AppInit::update() {
    // Without this flag every frame would schedule another ToLogin.
    if (m_isLoad) return;
    m_isLoad = true;
    invoke("ToLogin", 2.0f, [this] { ToLogin(); });
}
