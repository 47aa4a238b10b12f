#include "engine/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioController.h"
#include "engine/base/Singleton.h"

SoundSwitch& SoundSwitch::operator=(bool stop) {
    m_stop = stop;
    // One registration is enough until the next reset, which clears the flag so that a later
    // assignment registers again.
    if (!m_resetRegistered) {
        m_resetRegistered = true;
        Util::SingletonRegistry::add([] { AudioManager::ResetForTests(); });
    }
    return *this;
}

AudioObject* AudioManager::BGMAudio() {
    AudioObject* bgm = m_bgmAudio.get();
    // A music player that was released by its own end-of-play check (its
    // clip was missing, say) may already be back in the pool, or playing
    // another sound: it is no longer the music.
    if (bgm && !(AudioController::Exists() && AudioController::Instance().IsRegistered(bgm))) bgm = nullptr;
    if (!bgm) m_bgmAudio.reset();
    return bgm;
}

float AudioManager::MusicVolume() {
    // The fixed level is handed on as it stands at the player's full level
    // (the output clamps it); below that the player's level scales what is heard.
    return m_musicLevel >= 1 ? GameSet::m_gameMusicVolume : std::min(1.0f, GameSet::m_gameMusicVolume) * m_musicLevel;
}

float AudioManager::EffectsVolume() { return GameSet::m_toggleMusicEffect * m_effectsLevel; }

void AudioManager::SetPlayerLevels(float music, float effects) {
    m_musicLevel = std::isfinite(music) ? std::clamp(music, 0.0f, 1.0f) : 1.0f;
    m_effectsLevel = std::isfinite(effects) ? std::clamp(effects, 0.0f, 1.0f) : 1.0f;
    if (AudioObject* bgm = BGMAudio(); bgm && bgm->IsPlaying()) bgm->SetVolume(MusicVolume());
}

AudioObject* AudioManager::PlayBGM(std::string_view name) {
    if (m_isStop) return nullptr;
    const float volume = MusicVolume();
    if (AudioObject* bgm = BGMAudio()) {
        if (bgm->game_object()->name() == name) {
            if (!bgm->IsPlaying()) bgm->Play(volume, 0);
            return bgm;
        }
        AudioController::Instance().Stop(bgm);
        m_bgmAudio.reset();
    }
    AudioObject* player = AudioController::Instance().Play(std::string(name), std::string(SoundIds::AudioPath), AUDIOTYPE::BGM, volume, true, false);
    m_bgmAudio.reset(player);
    return player;
}

void AudioManager::StopBGM() {
    if (AudioObject* bgm = BGMAudio()) AudioController::Instance().Stop(bgm);
    m_bgmAudio.reset();
}

void AudioManager::SetBGMVolume(float volume) {
    AudioObject* bgm = BGMAudio();
    if (!bgm) return;
    if (bgm->IsPlaying())
        bgm->SetVolume(volume);
    else
        bgm->Play(volume, 0);
}

AudioObject* AudioManager::PlayEffectAudio(std::string_view name, bool loop, bool isSignle) {
    if (EffectsVolume() <= 0 || m_isStop) return nullptr;
    return AudioController::Instance().Play(std::string(name), std::string(SoundIds::AudioPath), AUDIOTYPE::COM,
                                            EffectsVolume(), loop, isSignle);
}

void AudioManager::ResetForTests() {
    m_bgmAudio.reset();
    m_isStop.m_stop = false;
    m_isStop.m_resetRegistered = false;
    m_musicLevel = 1;
    m_effectsLevel = 1;
}
