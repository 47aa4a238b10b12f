/*
 * Wraps the caller's callback in a shared request that either the asset index or the resource
 * store answers.
 */
#include "engine/resources/LoadManager.h"

#include <memory>

#include "engine/ResourcesLoad.h"
#include "engine/resources/AssetIndex.h"

void LoadManager::LoadPrefab(const std::string& path, LoadOverCall callback, std::any data) {
    // The leading :: selects the request class; the bare name would mean this method.
    auto request = std::make_shared<::LoadPrefab>(std::move(callback), std::move(data));
    if (Engine::AssetIndex::Request(path, [request](std::shared_ptr<zel::Asset> obj) { request->LoadOver(std::move(obj)); }))
        return;
    request->LoadOver(ResourcesLoad::Load(path));
}
