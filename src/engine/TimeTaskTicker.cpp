/*
 * Forwards the frame update to the scheduler's Tick and logs what a task throws. Exists is asked
 * first because Instance would create a scheduler.
 */
#include "engine/TimeTaskTicker.h"

#include <exception>
#include <string>

#include "engine/TimeTaskManager.h"
#include "platform/log.h"

void TimeTaskTicker::update() {
    if (!TimeTaskManager::Exists()) return;
    try {
        TimeTaskManager::Instance().Tick();
    } catch (const std::exception& e) {
        zel::log::error(std::string("TimeTaskManager: a task failed: ") + e.what());
    } catch (...) {
        zel::log::error("TimeTaskManager: a task failed");
    }
}
