/*
 * Holds prefab builders, asset builders and built assets in three path-keyed maps behind one
 * function-local static, which exists from the first call on, even during static initialisation. A
 * load tries the built map first, then runs the builder and keeps the result, while an instantiate
 * runs its builder on each call and keeps nothing.
 */
#include "platform/resources.h"

#include "platform/log.h"

namespace zel {
namespace {
struct Store {
    std::map<std::string, PrefabBuilder> prefabs;
    std::map<std::string, AssetBuilder> builders;
    std::map<std::string, std::shared_ptr<Asset>> built;
};
Store& store() {
    static Store s;
    return s;
}
}  // namespace

void Resources::add_prefab(const std::string& path, PrefabBuilder builder) { store().prefabs[path] = std::move(builder); }

void Resources::add_asset(const std::string& path, AssetBuilder builder) {
    store().builders[path] = std::move(builder);
    // Without this a load would go on returning the asset of the replaced builder; current holders
    // keep theirs.
    store().built.erase(path);
}

bool Resources::has(const std::string& path) {
    return store().prefabs.count(path) || store().builders.count(path);
}

bool Resources::has_prefab(const std::string& path) { return store().prefabs.count(path) > 0; }

GameObject* Resources::instantiate(const std::string& path, Transform* parent) {
    auto it = store().prefabs.find(path);
    if (it == store().prefabs.end()) return nullptr;
    return it->second(parent);
}

std::shared_ptr<Asset> Resources::load_asset(const std::string& path) {
    Store& s = store();
    if (auto it = s.built.find(path); it != s.built.end()) return it->second;
    auto b = s.builders.find(path);
    if (b == s.builders.end()) return nullptr;
    auto asset = b->second();
    // A null result is not stored, so the next load runs the builder again.
    if (!asset) {
        log::warning("Resources: the builder of '" + path + "' gave nothing");
        return nullptr;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    if (asset->name.empty()) asset->name = path.substr(path.rfind('/') + 1);
    s.built[path] = asset;
    return asset;
}

void Resources::unload_unused() {
    auto& built = store().built;
    // Dropping a material can leave its texture unused in turn.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = built.begin(); it != built.end();) {
            // A count of 1 is the map's own reference.
            if (it->second.use_count() == 1) {
                it = built.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

// Prefabs come first, each group sorted; a path registered as both appears twice.
std::vector<std::string> Resources::paths() {
    std::vector<std::string> out;
    for (auto& [k, v] : store().prefabs) out.push_back(k);
    for (auto& [k, v] : store().builders) out.push_back(k);
    return out;
}

size_t Resources::loaded_count() { return store().built.size(); }

}  // namespace zel
