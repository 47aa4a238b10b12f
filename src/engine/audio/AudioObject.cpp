/*
 * Plays one clip through the audio source on its own object and gives the object back to the pool
 * afterwards. A use goes through Init, SetAudioClip and Play; the frame update then polls
 * CheckPlayedComplete, which ends in DestroyData once the source has stopped.
 */
#include "engine/audio/AudioObject.h"

#include "engine/audio/ObjectPool.h"
#include "platform/log.h"

namespace {
constexpr const char* kPoolName = "AudioManager";
}

zel::GameObject* AudioObject::CreateTemplate(zel::Transform* parent) {
    zel::GameObject* go = zel::GameObject::create("GameAudio", parent);
    if (!go) return nullptr;
    go->add_component<zel::AudioSource>();
    go->add_component<AudioObject>();
    return go;
}

zel::AudioSource* AudioObject::Source() const {
    // An empty result is not remembered as final: the lookup repeats on the next call until a
    // source is found.
    if (!m_asAudioSoure && game_object()) m_asAudioSoure.reset(game_object()->get_component<zel::AudioSource>());
    return m_asAudioSoure.get();
}

void AudioObject::Init(bool isLoop, const zel::Vec3& worldPos) {
    if (zel::AudioSource* s = Source()) s->set_loop(isLoop);
    transform().set_position(worldPos);
}

void AudioObject::SetAudioClip(std::shared_ptr<const zel::AudioClip> data) {
    zel::AudioSource* s = Source();
    if (!s) {
        zel::log::error("m_asAudioSoure is null!");
        return;
    }
    s->set_clip(std::move(data));
}

void AudioObject::Play(float volume, float delay) {
    zel::AudioSource* s = Source();
    if (!s) return;
    s->set_volume(volume);
    if (delay != 0)
        s->play_delayed(delay);
    else
        s->play();
}

void AudioObject::Stop() {
    // IsPlaying is true only when there is a source, so the dereference needs no check.
    if (IsPlaying()) Source()->stop();
}

bool AudioObject::IsPlaying() const {
    zel::AudioSource* s = Source();
    return s && s->is_playing();
}

void AudioObject::SetVolume(float volume) {
    if (zel::AudioSource* s = Source()) s->set_volume(volume);
}

void AudioObject::DestroyData() {
    zel::AudioSource* s = Source();
    if (!s) return;
    s->set_clip(nullptr);
    ObjectPool::Get(kPoolName).Despawn(game_object());
}

void AudioObject::CheckPlayedComplete() {
    if (IsPlaying()) return;
    if (m_completelyPlayedDelegate) {
        // Works on a copy, because the delegate may set a new one on this player and so destroy
        // the function while it runs.
        auto d = m_completelyPlayedDelegate;
        d(this);
    }
    DestroyData();
}
