// The five sounds and the sound player's template in the resource store.
// Clips are only synthesised when the audio service first loads them, so
// start-up pays nothing for sounds that a run never plays.
#include <memory>
#include <string>

#include "content/ContentParts.h"
#include "content/sounds/Sounds.h"
#include "engine/AudioController.h"
#include "engine/audio/AudioObject.h"
#include "engine/audio/SoundIds.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {

using Make = std::shared_ptr<zel::AudioClip> (*)();

void add_clip(std::string_view id, Make make) {
    const std::string path = std::string(SoundIds::AudioPath) + std::string(id);
    zel::Resources::add_asset(path, [make, path]() -> std::shared_ptr<zel::Asset> {
        std::shared_ptr<zel::AudioClip> clip = make();
        if (!clip) {
            zel::log::warning("Sound: '" + path + "' could not be made; it plays as silence");
            return nullptr;
        }
        return clip;
    });
}

}  // namespace

void RegisterSoundContent() {
    add_clip(SoundIds::RunMusic, sounds::run_music);
    add_clip(SoundIds::ButtonTAp, sounds::button_tap);
    add_clip(SoundIds::button, sounds::button_press);
    add_clip(SoundIds::rewarded, sounds::reward_jingle);
    add_clip(SoundIds::LevelComplete, sounds::level_fanfare);
    zel::Resources::add_prefab(AudioController::kPlayerTemplatePath, AudioObject::CreateTemplate);
}
