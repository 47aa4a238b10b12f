#pragma once
#include <any>
#include <string>

#include "engine/resources/LoadRequests.h"

namespace Engine {

class AudioClipLoader {
public:
    // Through the asset index when it lists path, else from the resource
    // store at once; calls back at most once with the result and data.
    static void LoadAudioClip(const std::string& path, LoadOverCall callback = {}, std::any data = {});
};

}  // namespace Engine
