#pragma once
#include <any>
#include <string>

#include "engine/resources/LoadRequests.h"

class LoadManager {
public:
    // Declared for pooled prefabs; nothing in the game loads from them.
    static inline const std::string PATH_PREFAB_FISH = "Prefab/Pool/Fish/";
    static inline const std::string PATH_PREFAB_POOL = "Prefab/Pool/";

    // Through the asset index when it lists path, else from the resource
    // store at once. Calls back at most once, with the result (possibly null)
    // and data; without a callback the object is loaded and dropped.
    static void LoadPrefab(const std::string& path, LoadOverCall callback = {}, std::any data = {});
};
