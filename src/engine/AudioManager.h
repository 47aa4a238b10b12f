#pragma once
// The sound facade the game calls with a sound id (see audio/SoundIds.h). It
// applies the global sound switch and the fixed levels (GameSet) and keeps
// the one music track.
#include <string>
#include <string_view>

#include "engine/audio/AudioObject.h"
#include "engine/audio/GameSet.h"
#include "engine/audio/SoundIds.h"
#include "platform/object.h"

// The global sound switch's storage: a plain flag to read and assign, which
// also makes sure that Util::SingletonRegistry::resetAll() switches sound on
// again, whether or not a sound has been played since the last reset.
class SoundSwitch {
public:
    SoundSwitch& operator=(bool stop);
    operator bool() const { return m_stop; }

private:
    bool m_stop = false;
    bool m_resetRegistered = false;
    friend class AudioManager;
};

class AudioManager {
public:
    // Starts the music track name, or resumes the current one when it is
    // already name; stops a track of another id first. Null with the sound
    // switched off (m_isStop) or when the service refuses.
    static AudioObject* PlayBGM(std::string_view name);
    // Stops and releases the music player.
    static void StopBGM();
    // Sets the music's level; a music player that is not playing starts again
    // at that level.
    static void SetBGMVolume(float volume);
    // Plays an effect once (loop false) or looping; isSignle cuts off an
    // earlier player of the same id. Null when the switch is off or effects
    // are silenced (GameSet::m_toggleMusicEffect <= 0).
    static AudioObject* PlayEffectAudio(std::string_view name, bool loop, bool isSignle);

    // The player's own levels, 0 to 1, over the fixed ones: music and
    // effects. The music playing now follows at once. 1 and 1 at start.
    static void SetPlayerLevels(float music, float effects);
    [[nodiscard]] static float MusicVolume();
    [[nodiscard]] static float EffectsVolume();

    // The music player, while it exists.
    static AudioObject* BGMAudio();

    // Drops the music player and switches sound on again (tests, host
    // shutdown). Runs with Util::SingletonRegistry::resetAll().
    static void ResetForTests();

    // The global sound switch: true refuses every new sound and leaves those
    // already playing alone. Off at start.
    static inline SoundSwitch m_isStop;
    static inline zel::Ref<AudioObject> m_bgmAudio;

private:
    static inline float m_musicLevel = 1;
    static inline float m_effectsLevel = 1;
};
