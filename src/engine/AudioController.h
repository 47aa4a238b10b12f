#pragma once
// The audio service: loads clips by resource path into caches and plays every
// sound on its own pooled player (AudioObject). One instance, created by the
// first request, main thread only. The pool and its players survive scene
// switches.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ResourcesLoad.h"
#include "engine/audio/AUDIOTYPE.h"
#include "engine/audio/AudioObject.h"
#include "engine/audio/EAudioClip.h"
#include "platform/audio_output.h"
#include "platform/object.h"

class AudioController {
public:
    static constexpr const char* kPlayerTemplatePath = "Audio/GameAudio";
    static constexpr const char* kPoolName = "AudioManager";

    static AudioController& Instance();
    [[nodiscard]] static bool Exists() { return m_instance != nullptr; }

    ~AudioController();

    // Plays the sound fileName, loaded from loadPath + fileName. With isSingle
    // the first listed player of that id is stopped; without it the request
    // is refused (null) once more than m_iComCacheCount players of the id
    // exist. Null too for a type that has no cache.
    AudioObject* Play(const std::string& fileName, const std::string& loadPath, int type, float volume, bool loop,
                      bool isSingle);
    // Plays a cached clip on a new player named objNameKey. Null only without
    // a world to put the player in.
    AudioObject* Play(EAudioClip& audioClip, bool isLoop, float volume, float delay, const std::string& objNameKey,
                      int type);
    // The cached entry of fileName in the cache of type, loaded on a miss (a
    // missing resource is cached as an entry without a clip). Null for a
    // type without a cache.
    EAudioClip* GetAudioClip(const std::string& fileName, const std::string& loadPath, int type);
    // Removes every entry not started for m_iExpireTime seconds or more, and
    // the least recently started one in any case.
    void RemoveCache(AudioClipCache& dicData);
    // Stops and releases a player and forgets it.
    void Stop(AudioObject* audio);
    // Forgets a player that has finished.
    void onCompletePlayed(AudioObject* audioObj);
    // The scene's listener, looked up again once the stored one is gone.
    zel::AudioListener* GetCurrentAudioListener();

    // Whether audio is a player this controller has made and not released.
    [[nodiscard]] bool IsRegistered(const AudioObject* audio) const;
    // Live players whose object is named fileName.
    [[nodiscard]] int PlayerCount(const std::string& fileName) const;

    AudioClipCache m_dicEffectCache;  // COM and LOOP: trimmed
    AudioClipCache m_dicStaticData;   // UI: never trimmed
    AudioClipCache m_dicSceneData;    // BGM: never trimmed
    std::vector<zel::Ref<AudioObject>> m_lstPlayerlist;
    zel::Ref<zel::AudioListener> m_audiolistener;
    std::shared_ptr<PrefabAsset> m_goAudioPrefab;
    int32_t m_iExpireTime = 120;
    int32_t m_iCacheCount = 10;
    int32_t m_iComCacheCount = 20;
    bool m_isInit = false;

private:
    AudioController();
    zel::GameObject* SpawnPlayer();
    AudioClipCache* CacheFor(int type);
    void PruneDeadPlayers();

    // Lets players that outlive this controller (after a reset) see that it
    // is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    static inline std::unique_ptr<AudioController> m_instance;
};
