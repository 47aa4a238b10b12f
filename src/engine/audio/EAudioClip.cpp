/*
 * Keeps cached clips in a vector that is searched linearly by id. Insert goes through Find first,
 * which keeps ids unique.
 */
#include "engine/audio/EAudioClip.h"

#include <algorithm>

EAudioClip* AudioClipCache::Find(const std::string& id) const {
    for (auto& e : m_entries)
        if (e->m_strID == id) return e.get();
    return nullptr;
}

EAudioClip* AudioClipCache::Insert(EAudioClip entry) {
    // Assigning into the existing object keeps its address and its place in the order, so pointers
    // handed out earlier show the new contents.
    if (EAudioClip* existing = Find(entry.m_strID)) {
        *existing = std::move(entry);
        return existing;
    }
    m_entries.push_back(std::make_unique<EAudioClip>(std::move(entry)));
    return m_entries.back().get();
}

bool AudioClipCache::Remove(const std::string& id) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](auto& e) { return e->m_strID == id; });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
}

std::vector<std::string> AudioClipCache::Ids() const {
    std::vector<std::string> out;
    for (auto& e : m_entries) out.push_back(e->m_strID);
    return out;
}
