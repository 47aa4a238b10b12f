/*
 * Supplies the 32-bit seconds clock that TimerManager reads.
 */
#include "engine/timer/SystemManager.h"

#include "platform/time.h"

int32_t SystemManager::GetLocSystemTime() {
    return static_cast<int32_t>(static_cast<uint32_t>(zel::time().local_seconds()));
}
