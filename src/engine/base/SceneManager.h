#pragma once
// The game's scene switch. A load replaces the current scene at the end of
// the frame; everything not marked to survive is destroyed with it.
#include <cstdint>
#include <string>

#include "engine/base/Singleton.h"

class SceneManager : public Util::Singleton<SceneManager> {
public:
    void Init() override { m_SceneTag = 0; }

    // Callers ignore the result; false only when the scene is unknown (logged).
    bool LoadSceneAsync(const std::string& sceneName);
    int32_t SceneTag() const { return m_SceneTag; }

private:
    int32_t m_SceneTag = 0;
};
