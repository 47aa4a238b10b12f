/*
 * Keeps builders by path, and the assets they have made, in one process-wide store. A prefab
 * builder runs on every instantiate() and its result is not kept here; an asset builder runs on
 * first load, and its result is then shared from the built map. Each asset registration gets a
 * version number, by which restore() tells whether a built asset still belongs to the builder
 * being put back.
 */
#include "platform/resources.h"

#include "platform/log.h"

namespace zel {
namespace {
struct Store {
    Resources::Registrations reg;
    std::map<std::string, std::shared_ptr<Asset>> built;
    // Kept outside reg so that restore() does not wind it back: a number is never handed out
    // twice, and equal versions mean the same registration.
    uint64_t next_version = 1;
};
Store& store() {
    static Store s;
    return s;
}
}  // namespace

Resources::Registrations Resources::registrations() { return store().reg; }

void Resources::restore(Registrations saved) {
    Store& s = store();
    for (auto it = s.built.begin(); it != s.built.end();) {
        const auto was = saved.versions.find(it->first);
        const auto now = s.reg.versions.find(it->first);
        // If a path was saved at version 3 and registered again as 4, the numbers differ and the
        // built asset goes; a path missing on either side goes too.
        const bool same = was != saved.versions.end() && now != s.reg.versions.end() && was->second == now->second;
        it = same ? std::next(it) : s.built.erase(it);
    }
    s.reg = std::move(saved);
}

void Resources::add_prefab(const std::string& path, PrefabBuilder builder) { store().reg.prefabs[path] = std::move(builder); }

void Resources::add_asset(const std::string& path, AssetBuilder builder) {
    Store& s = store();
    s.reg.builders[path] = std::move(builder);
    s.reg.versions[path] = s.next_version++;
    // The next load must use the new builder; holders of the old asset keep it alive through their
    // own pointers.
    s.built.erase(path);
}

bool Resources::has(const std::string& path) {
    return store().reg.prefabs.count(path) || store().reg.builders.count(path);
}

bool Resources::has_prefab(const std::string& path) { return store().reg.prefabs.count(path) > 0; }

GameObject* Resources::instantiate(const std::string& path, Transform* parent) {
    auto it = store().reg.prefabs.find(path);
    if (it == store().reg.prefabs.end()) return nullptr;
    return it->second(parent);
}

std::shared_ptr<Asset> Resources::load_asset(const std::string& path) {
    Store& s = store();
    if (auto it = s.built.find(path); it != s.built.end()) return it->second;
    auto b = s.reg.builders.find(path);
    if (b == s.reg.builders.end()) return nullptr;
    auto asset = b->second();
    // A failure is not remembered, so each later load runs the builder again.
    if (!asset) {
        log::warning("Resources: the builder of '" + path + "' gave nothing");
        return nullptr;
    }
    // "Audio/10114" gives "10114"; without a slash, npos + 1 wraps to 0 and the whole path is the
    // name.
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
            // A count of one is the store's own reference.
            if (it->second.use_count() == 1) {
                it = built.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

std::vector<std::string> Resources::paths() {
    std::vector<std::string> out;
    for (auto& [k, v] : store().reg.prefabs) out.push_back(k);
    for (auto& [k, v] : store().reg.builders) out.push_back(k);
    return out;
}

size_t Resources::loaded_count() { return store().built.size(); }

}  // namespace zel
