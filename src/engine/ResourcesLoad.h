#pragma once
// Loading by resource path ("Prefab/Game/Tunnel_21", "Audio/10114") from the
// resource store. Nothing here throws: whatever fails gives null.
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/resources.h"

// A prefab as a loaded object: the template that Instantiate copies.
class PrefabAsset : public zel::Asset {
public:
    explicit PrefabAsset(std::string path) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }
    // A fresh copy in the current world, under parent; null when the prefab
    // makes nothing or fails.
    zel::GameObject* Instantiate(zel::Transform* parent = nullptr) const;

private:
    std::string m_path;
};

class ResourcesLoad {
public:
    // The asset at path, or the prefab template (a PrefabAsset) when path names
    // a prefab; null when nothing is there. A missing path logs nothing.
    static std::shared_ptr<zel::Asset> Load(const std::string& path);

    // The same, typed: a resource of another type is a failure (null).
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }

    // The same, asking for a resource of exactly type (zel::Asset accepts any).
    static std::shared_ptr<zel::Asset> Load(const std::string& path, const std::type_info& type);
};
