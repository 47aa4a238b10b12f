#include "engine/ResourcesLoad.h"

#include <exception>
#include <map>

#include "platform/log.h"

namespace {

void LogFailure(const std::string& what, const std::string& path, const char* reason) {
    zel::log::warning("ResourcesLoad: " + what + " '" + path + "' failed: " + reason);
}

}  // namespace

zel::GameObject* PrefabAsset::Instantiate(zel::Transform* parent) const {
    try {
        return zel::Resources::instantiate(m_path, parent);
    } catch (const std::exception& e) {
        LogFailure("instantiating", m_path, e.what());
    } catch (...) {
        LogFailure("instantiating", m_path, "unknown exception");
    }
    return nullptr;
}

std::shared_ptr<zel::Asset> ResourcesLoad::Load(const std::string& path) {
    try {
        if (!zel::Resources::has(path)) return nullptr;
        if (auto asset = zel::Resources::load_asset(path)) return asset;
        // An asset whose builder gave nothing is a failure, not a prefab.
        if (!zel::Resources::has_prefab(path)) return nullptr;
        // The store names prefabs by builder only; every load of one hands out
        // the same template, as loading any other resource twice does.
        static std::map<std::string, std::shared_ptr<PrefabAsset>> templates;
        auto& t = templates[path];
        if (!t) {
            t = std::make_shared<PrefabAsset>(path);
            t->name = path.substr(path.rfind('/') + 1);
        }
        return t;
    } catch (const std::exception& e) {
        LogFailure("loading", path, e.what());
    } catch (...) {
        LogFailure("loading", path, "unknown exception");
    }
    return nullptr;
}

std::shared_ptr<zel::Asset> ResourcesLoad::Load(const std::string& path, const std::type_info& type) {
    auto asset = Load(path);
    if (!asset) return nullptr;
    const zel::Asset& loaded = *asset;
    if (type == typeid(zel::Asset) || typeid(loaded) == type) return asset;
    return nullptr;
}
