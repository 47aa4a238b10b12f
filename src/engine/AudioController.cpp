/*
 * Turns a sound id into a playing, pooled AudioObject. A request passes the repeat check, gets its
 * clip from the cache for its type (loading it on a miss), takes a player from the pool and starts
 * it at the listener's position. The player is then listed and named after the sound, and that
 * list is what the repeat limit and the ownership checks read. Its end-of-play delegate takes it
 * off the list again.
 */
#include "engine/AudioController.h"

#include <algorithm>
#include <limits>

#include "engine/AudioManager.h"
#include "engine/audio/ObjectPool.h"
#include "engine/timer/SystemManager.h"
#include "platform/log.h"
#include "platform/world.h"
#include "engine/base/DontDestroyOnSwitch.h"
#include "engine/base/Singleton.h"

AudioController& AudioController::Instance() {
    if (!m_instance) {
        m_instance.reset(new AudioController());
        // Registered with each new instance, so a controller made after a reset is reset in its
        // turn. AudioManager is reset along with it because it keeps a reference to a music player
        // made here.
        Util::SingletonRegistry::add([] {
            m_instance.reset();
            AudioManager::ResetForTests();
        });
    }
    return *m_instance;
}

AudioController::AudioController() {
    m_goAudioPrefab = ResourcesLoad::Load<PrefabAsset>(kPlayerTemplatePath);
    if (!m_goAudioPrefab)
        zel::log::warning(std::string("Audio: no player template at '") + kPlayerTemplatePath +
                          "'; players are built in code");
}

AudioController::~AudioController() = default;

// COM and LOOP share one cache, so a clip loaded for one kind is a hit for the other.
AudioClipCache* AudioController::CacheFor(int type) {
    switch (type) {
        case AUDIOTYPE::BGM: return &m_dicSceneData;
        case AUDIOTYPE::COM:
        case AUDIOTYPE::LOOP: return &m_dicEffectCache;
        case AUDIOTYPE::UI: return &m_dicStaticData;
        default: return nullptr;
    }
}

// Runs only at the start of the Play that takes a file name. Between those calls the list can hold
// dead references, which the other readers must allow for.
void AudioController::PruneDeadPlayers() {
    std::erase_if(m_lstPlayerlist, [](const zel::Ref<AudioObject>& r) { return !r; });
}

AudioObject* AudioController::Play(const std::string& fileName, const std::string& loadPath, int type, float volume,
                                   bool loop, bool isSingle) {
    PruneDeadPlayers();
    int count = 0;
    for (auto& ref : m_lstPlayerlist) {
        AudioObject* player = ref.get();
        if (!player || player->game_object()->name() != fileName) continue;
        // A single sound stops the first match and leaves the loop, so the repeat limit never
        // applies to it.
        if (isSingle) {
            player->Stop();
            break;
        }
        // With the default of 20, a request that finds 20 namesakes passes and makes the 21st; the
        // next one counts to 21 and is refused.
        if (++count > m_iComCacheCount) return nullptr;
    }
    EAudioClip* clip = GetAudioClip(fileName, loadPath, type);
    if (!clip) {
        zel::log::warning("Audio: '" + fileName + "' asked for with kind " + std::to_string(type) +
                          ", which has no cache");
        return nullptr;
    }
    return Play(*clip, loop, volume, 0, fileName, type);
}

zel::GameObject* AudioController::SpawnPlayer() {
    ObjectPool& pool = ObjectPool::Get(kPoolName);
    zel::GameObject* root = pool.Root();
    if (!root) return nullptr;
    m_isInit = true;
    // Checked on every play, not only the first: a root made again in a new
    // world needs the mark too.
    if (!root->get_component<DontDestroyOnSwitch>()) root->add_component<DontDestroyOnSwitch>();
    // Captured by value, so the factory shares ownership of the template and does not need this
    // controller. With no template, the player is built in code.
    auto prefab = m_goAudioPrefab;
    return pool.Spawn(kPlayerTemplatePath, [prefab](zel::Transform* parent) {
        return prefab ? prefab->Instantiate(parent) : AudioObject::CreateTemplate(parent);
    });
}

AudioObject* AudioController::Play(EAudioClip& audioClip, bool isLoop, float volume, float delay,
                                   const std::string& objNameKey, int type) {
    // Stamped on each start, since RemoveCache judges age by it. A cache hit in GetAudioClip does
    // not refresh the time by itself.
    audioClip.m_iLastPlayTime = SystemManager::GetLocSystemTime();
    zel::GameObject* go = SpawnPlayer();
    AudioObject* player = go ? go->get_component<AudioObject>() : nullptr;
    if (!player) {
        zel::log::warning("Audio: no player for '" + objNameKey + "'" +
                          (go ? ": the template carries no AudioObject" : ": there is no world"));
        // The object was already taken from the pool, so it is handed back before giving up.
        if (go) ObjectPool::Get(kPoolName).Despawn(go);
        return nullptr;
    }
    zel::AudioListener* listener = GetCurrentAudioListener();
    const zel::Vec3 position = listener ? listener->transform().position() : zel::Vec3(0, 0, 0);
    player->audioType = type;
    player->Init(isLoop, position);
    player->SetAudioClip(audioClip.m_audioData);
    player->Play(volume, delay);
    // m_alive dies with the controller, so an expired pointer means this is gone. The delegate
    // must test it before touching any member.
    std::weak_ptr<int> alive = m_alive;
    player->m_completelyPlayedDelegate = [alive, this](AudioObject* finished) {
        if (!alive.expired()) onCompletePlayed(finished);
    };
    m_lstPlayerlist.emplace_back(player);
    // The name is the key for the repeat limit, for PlayerCount and for AudioManager's test of
    // whether a track is already the current one.
    go->set_name(objNameKey);
    return player;
}

EAudioClip* AudioController::GetAudioClip(const std::string& fileName, const std::string& loadPath, int type) {
    AudioClipCache* cache = CacheFor(type);
    if (!cache) return nullptr;
    if (EAudioClip* hit = cache->Find(fileName)) return hit;
    const std::string path = loadPath + fileName;
    // A missing clip is cached as silence without a word: its player simply
    // ends on its first check.
    EAudioClip entry{fileName, ResourcesLoad::Load<zel::AudioClip>(path), SystemManager::GetLocSystemTime()};
    // Trimming comes before the insert, so the new entry cannot be the one removed. With the limit
    // at 10, a miss that finds ten entries adds an eleventh untrimmed; the next miss finds eleven
    // and trims first.
    if ((type == AUDIOTYPE::COM || type == AUDIOTYPE::LOOP) && static_cast<int64_t>(m_dicEffectCache.Count()) > m_iCacheCount)
        RemoveCache(m_dicEffectCache);
    return cache->Insert(std::move(entry));
}

void AudioController::RemoveCache(AudioClipCache& dicData) {
    const int32_t now = SystemManager::GetLocSystemTime();
    std::vector<std::string> expired;
    int32_t oldest = std::numeric_limits<int32_t>::max();
    std::string oldestKey;
    for (const auto& e : dicData) {
        // With the default of 120, a clip last started at 1000 expires at 1120 but not at 1119.
        // Ids are only collected here and removed after the loop, so the cache does not change
        // while it is walked.
        if (WrappingSub(now, e->m_iLastPlayTime) >= m_iExpireTime) expired.push_back(e->m_strID);
        if (e->m_iLastPlayTime < oldest) {
            oldest = e->m_iLastPlayTime;
            oldestKey = e->m_strID;
        }
    }
    for (const auto& id : expired) dicData.Remove(id);
    // Ages of 50 and 5 seconds expire nothing, yet the entry aged 50 still goes, so a trim makes
    // room even when all clips are recent.
    if (!oldestKey.empty()) dicData.Remove(oldestKey);
}

void AudioController::Stop(AudioObject* audio) {
    if (!audio) return;
    audio->Stop();
    audio->DestroyData();
    onCompletePlayed(audio);
}

// Looks the player up by pointer and does nothing if it is not listed, so a second call for the
// same player is harmless.
void AudioController::onCompletePlayed(AudioObject* audioObj) {
    auto it = std::find_if(m_lstPlayerlist.begin(), m_lstPlayerlist.end(),
                           [&](const zel::Ref<AudioObject>& r) { return r.get() == audioObj; });
    if (it != m_lstPlayerlist.end()) m_lstPlayerlist.erase(it);
}

// Gives null when there is no world or no listener in it; Play then uses the origin as the
// position.
zel::AudioListener* AudioController::GetCurrentAudioListener() {
    if (!m_audiolistener)
        if (zel::World* world = zel::World::current()) m_audiolistener.reset(zel::AudioListener::find(*world));
    return m_audiolistener.get();
}

bool AudioController::IsRegistered(const AudioObject* audio) const {
    // A dead reference also reads as null, so without this test a null argument could match one.
    if (!audio) return false;
    return std::any_of(m_lstPlayerlist.begin(), m_lstPlayerlist.end(),
                       [&](const zel::Ref<AudioObject>& r) { return r.get() == audio; });
}

int AudioController::PlayerCount(const std::string& fileName) const {
    return static_cast<int>(std::count_if(m_lstPlayerlist.begin(), m_lstPlayerlist.end(), [&](const zel::Ref<AudioObject>& r) {
        return r && r->game_object()->name() == fileName;
    }));
}
