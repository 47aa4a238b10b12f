#pragma once
// One sound player: a component on a pooled scene object that also carries
// the audio source. The object takes the id of the sound it plays as its name.
#include <functional>
#include <memory>

#include "platform/audio_output.h"
#include "platform/math.h"
#include "platform/object.h"

class AudioObject : public zel::Component {
public:
    using CompletelyPlayed = std::function<void(AudioObject*)>;

    // The player template: an object "GameAudio" with an audio source and an
    // AudioObject. Content registers it (or its own) as "Audio/GameAudio".
    static zel::GameObject* CreateTemplate(zel::Transform* parent);

    const CompletelyPlayed& CompletelyPlayedDelegate() const { return m_completelyPlayedDelegate; }
    void SetCompletelyPlayedDelegate(CompletelyPlayed d) { m_completelyPlayedDelegate = std::move(d); }

    void Init(bool isLoop, const zel::Vec3& worldPos);
    // Without an audio source: the error "m_asAudioSoure is null!".
    void SetAudioClip(std::shared_ptr<const zel::AudioClip> data);
    // A delay other than 0 starts playback that many seconds later.
    void Play(float volume, float delay);
    void Stop();
    [[nodiscard]] bool IsPlaying() const;
    void SetVolume(float volume);
    // Clears the clip and hands the object back to the pool "AudioManager",
    // which deactivates it. Nothing without an audio source.
    void DestroyData();
    // Once found not playing: the delegate runs with this player, then
    // DestroyData. A one-shot is released on the first frame after it ends,
    // a looping player only once it is stopped.
    void CheckPlayedComplete();

    void update() override { CheckPlayedComplete(); }

    // The source on this object, looked up the first time it is needed.
    zel::AudioSource* Source() const;

    CompletelyPlayed m_completelyPlayedDelegate;
    mutable zel::Ref<zel::AudioSource> m_asAudioSoure;
    int audioType = 0;
};
