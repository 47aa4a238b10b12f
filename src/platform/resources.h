#pragma once
// The resource store by path ("Prefab/Game/Tunnel_21", "Audio/10114").
// A prefab is a builder that makes a fresh object tree in the current world;
// any other asset (mesh, texture, clip, sprite...) is built once on first
// load and shared by every user. Unknown paths give null, nothing is thrown.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace zel {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

using PrefabBuilder = std::function<GameObject*(Transform* parent)>;
using AssetBuilder = std::function<std::shared_ptr<Asset>()>;

class Resources {
public:
    static void add_prefab(const std::string& path, PrefabBuilder builder);
    static void add_asset(const std::string& path, AssetBuilder builder);
    static bool has(const std::string& path);
    static bool has_prefab(const std::string& path);

    // A fresh copy of the prefab at path, under parent; null when unknown.
    static GameObject* instantiate(const std::string& path, Transform* parent = nullptr);

    // The shared asset at path, built on first use; null when unknown or of
    // another type.
    template <class T>
    static std::shared_ptr<T> load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(load_asset(path));
    }
    static std::shared_ptr<Asset> load_asset(const std::string& path);

    // Drops the built assets nothing else holds (not the builders), and
    // what that leaves unheld in turn; the next load builds again. A scene
    // switch calls it once the new scene is built.
    static void unload_unused();
    static std::vector<std::string> paths();
    static size_t loaded_count();

    // Every registration, to put back later: a test that stands in for the
    // game's assets restores what it found, so the next test in the process
    // does not meet its stand-ins. Assets built meanwhile stay built where
    // their builder is the one put back.
    struct Registrations {
        std::map<std::string, PrefabBuilder> prefabs;
        std::map<std::string, AssetBuilder> builders;
        std::map<std::string, uint64_t> versions;  // per asset path, new with each add_asset
    };
    static Registrations registrations();
    static void restore(Registrations saved);
};

}  // namespace zel
