/*
 * Loads a clip through the asset index, or from the resource store when the index declines.
 */
#include "engine/resources/AudioClipLoader.h"

#include <memory>

#include "engine/ResourcesLoad.h"
#include "engine/resources/AssetIndex.h"

namespace Engine {

void AudioClipLoader::LoadAudioClip(const std::string& path, LoadOverCall callback, std::any data) {
    auto request = std::make_shared<Engine::LoadAudioClip>(path, std::move(callback), std::move(data));
    // The lambda shares ownership of the request, as delivery may come after this function has
    // returned.
    if (AssetIndex::Request(path, [request](std::shared_ptr<zel::Asset> obj) { request->LoadOver(std::move(obj)); }))
        return;
    request->LoadOver(ResourcesLoad::Load(path));
}

}  // namespace Engine
