#pragma once
#include <any>
#include <string>

#include "engine/resources/LoadRequests.h"

namespace Engine {

class PrefabLoader {
public:
    // Through the asset index only: a path it does not list is never loaded
    // and never called back.
    static void LoadPrefab(const std::string& path, LoadOverCall callback = {}, std::any data = {});
    // From the resource store; a missing path logs "未找到此ID" + path and
    // still calls back, with null.
    static void LoadTexture(const std::string& path, LoadOverCall callback = {}, std::any data = {});
    // The store loads synchronously, so this waits for the load and calls
    // back before returning.
    static void LoadTextureAsync(const std::string& path, LoadOverCall callback = {}, std::any data = {});
};

}  // namespace Engine
