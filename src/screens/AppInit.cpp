#include "screens/AppInit.h"

#include "engine/TimeTaskManager.h"

void AppInit::start() {
    TimeTaskManager::Instance();
    invoke("LoadPool", 2.0f, [this] { LoadPool(); });
}

void AppInit::update() {
    if (m_isLoad) return;
    m_isLoad = true;
    invoke("ToLogin", 2.0f, [this] { ToLogin(); });
}
