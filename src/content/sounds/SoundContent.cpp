// The sounds and the sound player's template in the resource store.
// A clip is only synthesised when an output that sounds first plays it, so
// start-up, and a headless run, pay nothing for the samples.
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

void add_clip(std::string_view id, Make make, double seconds) {
    const std::string path = std::string(SoundIds::AudioPath) + std::string(id);
    zel::Resources::add_asset(path, [make, path, seconds]() -> std::shared_ptr<zel::Asset> {
        auto clip = zel::AudioClip::deferred(seconds, make);
        clip->name = path;
        return clip;
    });
}

}  // namespace

void RegisterSoundContent() {
    add_clip(SoundIds::RunMusic, sounds::run_music, sounds::kMusicSeconds);
    add_clip(SoundIds::ButtonTAp, sounds::button_tap, sounds::kButtonTapSeconds);
    add_clip(SoundIds::button, sounds::button_press, sounds::kButtonPressSeconds);
    add_clip(SoundIds::rewarded, sounds::reward_jingle, sounds::kRewardJingleSeconds);
    add_clip(SoundIds::LevelComplete, sounds::level_fanfare, sounds::kLevelFanfareSeconds);
    add_clip(SoundIds::GemPickup, sounds::gem_chime, sounds::kGemChimeSeconds);
    add_clip(SoundIds::PointPickup, sounds::point_tick, sounds::kPointTickSeconds);
    add_clip(SoundIds::NewBest, sounds::best_cheer, sounds::kBestCheerSeconds);
    zel::Resources::add_prefab(AudioController::kPlayerTemplatePath, AudioObject::CreateTemplate);
}
