#pragma once
// Named pools of scene objects: a released object is deactivated and kept
// under the pool's root for the next request of the same kind, instead of
// being destroyed and built again.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"

class ObjectPool {
public:
    using Builder = std::function<zel::GameObject*(zel::Transform* parent)>;

    // The pool named name, created on first use. Its root is a scene object
    // of that name, made again when the old one has been destroyed (with its
    // world, or with its scene when the root was not marked to survive).
    static ObjectPool& Get(const std::string& name);
    // Drops every pool (their objects stay in their worlds).
    static void ResetAll();

    // Null without a world.
    zel::GameObject* Root();

    // An active object of kind key: a released one when there is one, else a
    // new one that build makes under the root. Null when build makes nothing.
    zel::GameObject* Spawn(const std::string& key, const Builder& build);
    // Deactivates obj and keeps it for the next Spawn of its kind. Objects
    // that this pool did not make, and objects already released, are left
    // alone.
    void Despawn(zel::GameObject* obj);

    [[nodiscard]] size_t FreeCount() const;
    [[nodiscard]] size_t CreatedCount() const { return m_created; }

private:
    explicit ObjectPool(std::string name) : m_name(std::move(name)) {}

    struct Free {
        std::string key;
        zel::Ref<zel::GameObject> obj;
    };

    std::string m_name;
    zel::Ref<zel::GameObject> m_root;
    std::vector<Free> m_free;
    size_t m_created = 0;
};
