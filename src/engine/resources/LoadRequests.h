#pragma once
// Callback-style loading: what the caller gets back, and the pending requests
// handed to the asset index.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/resources.h"

// Receives the loaded object (null when nothing was found) and the caller's
// opaque data.
using LoadOverCall = std::function<void(std::shared_ptr<zel::Asset> obj, const std::any& data)>;

// A prefab request waiting on the asset index.
class LoadPrefab {
public:
    LoadPrefab(LoadOverCall onLoadOver, std::any callBackData)
        : m_onLoadOver(std::move(onLoadOver)), m_callBackData(std::move(callBackData)) {}
    // Calls back, when a callback was given; a request is answered once, so a
    // second delivery is dropped.
    void LoadOver(std::shared_ptr<zel::Asset> obj) {
        if (m_answered) return;
        m_answered = true;
        if (m_onLoadOver) m_onLoadOver(std::move(obj), m_callBackData);
    }

    LoadOverCall m_onLoadOver;
    std::any m_callBackData;

private:
    bool m_answered = false;
};

namespace Engine {

using LoadOverCall = ::LoadOverCall;

class LoadPrefab : public ::LoadPrefab {
public:
    using ::LoadPrefab::LoadPrefab;
};

class LoadAudioClip : public ::LoadPrefab {
public:
    LoadAudioClip(std::string resPath, LoadOverCall onLoadOver, std::any callBackData)
        : ::LoadPrefab(std::move(onLoadOver), std::move(callBackData)), m_resPath(std::move(resPath)) {}

    std::string m_resPath;
};

}  // namespace Engine
