#include "screens/widgets/OnButtonAudio.h"

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "platform/log.h"
#include "platform/time.h"

float ButtonGameTime() { return static_cast<float>(zel::time().time); }

void TickLongPress(float delay, bool& isDown, float& lastIsDownTime) {
    if (!isDown || ButtonGameTime() - lastIsDownTime <= delay) return;
    zel::log::info("长按");
    lastIsDownTime = ButtonGameTime();
    isDown = false;
}

void OnButtonAudio::on_pointer_down(const zel::PointerEventData&) {
    isDown = true;
    lastIsDownTime = ButtonGameTime();
    AudioManager::PlayEffectAudio(SoundIds::button, false, false);
}

void OnButtonAudio::on_pointer_up(const zel::PointerEventData&) { isDown = false; }

void OnButtonAudio::on_pointer_exit(const zel::PointerEventData&) { isDown = false; }

void OnButtonAudio::update() { TickLongPress(delay, isDown, lastIsDownTime); }
