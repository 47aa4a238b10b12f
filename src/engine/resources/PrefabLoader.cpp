/*
 * Loads assets by path and hands each result to the caller's callback together with an opaque data
 * value. Prefabs go through the asset index; both texture loads read the resource store and call
 * back before returning.
 */
#include "engine/resources/PrefabLoader.h"

#include <memory>

#include "engine/ResourcesLoad.h"
#include "engine/resources/AssetIndex.h"
#include "platform/log.h"

namespace Engine {

void PrefabLoader::LoadPrefab(const std::string& path, LoadOverCall callback, std::any data) {
    auto request = std::make_shared<Engine::LoadPrefab>(std::move(callback), std::move(data));
    // The shared_ptr captured here keeps the callback and data alive for as long as the lambda is
    // held.
    AssetIndex::Request(path, [request](std::shared_ptr<zel::Asset> obj) { request->LoadOver(std::move(obj)); });
}

void PrefabLoader::LoadTexture(const std::string& path, LoadOverCall callback, std::any data) {
    auto obj = ResourcesLoad::Load(path);
    if (!obj) zel::log::error("未找到此ID" + path);
    if (callback) callback(std::move(obj), data);
}

void PrefabLoader::LoadTextureAsync(const std::string& path, LoadOverCall callback, std::any data) {
    auto obj = ResourcesLoad::Load(path);
    if (callback) callback(std::move(obj), data);
}

}  // namespace Engine
