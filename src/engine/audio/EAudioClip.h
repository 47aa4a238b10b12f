#pragma once
// The audio service's clip caches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_output.h"

// One cache entry. m_audioData is null when the resource was missing: the id
// stays cached and plays as silence.
struct EAudioClip {
    std::string m_strID;
    std::shared_ptr<const zel::AudioClip> m_audioData;
    int32_t m_iLastPlayTime = 0;  // seconds clock at its last start
};

// Entries by id, kept in the order they were inserted, which is the order a
// trim walks them in. Entries are held by pointer, so an entry handed out
// stays valid until it is removed.
class AudioClipCache {
public:
    [[nodiscard]] EAudioClip* Find(const std::string& id) const;
    [[nodiscard]] bool Contains(const std::string& id) const { return Find(id) != nullptr; }
    // Replaces an entry of the same id.
    EAudioClip* Insert(EAudioClip entry);
    bool Remove(const std::string& id);
    [[nodiscard]] size_t Count() const { return m_entries.size(); }
    [[nodiscard]] std::vector<std::string> Ids() const;

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<std::unique_ptr<EAudioClip>> m_entries;
};
