/*
 * Starts the shared press tracking and plays the control's sound on pointer down.
 */
#include "screens/widgets/OnButtonAudio.h"

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"

void OnButtonAudio::on_pointer_down(const zel::PointerEventData&) {
    beginPress();
    AudioManager::PlayEffectAudio(SoundIds::button, false, false);
}
