/*
 * Recycles scene objects by kind within named pools. Spawn reuses a matching entry of m_free or
 * builds an object and tags it with a PoolMember; Despawn reads that tag to confirm the owner and
 * the kind, then lists the object again. Root ties the free list to the current world.
 */
#include "engine/audio/ObjectPool.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/log.h"
#include "platform/world.h"
#include "engine/base/Singleton.h"

namespace {

// Marks an object as made by a pool, of one kind.
class PoolMember : public zel::Component {
public:
    PoolMember(std::string pool, std::string key) : m_pool(std::move(pool)), m_key(std::move(key)) {}
    std::string m_pool;
    std::string m_key;
    // True while the object waits in m_free. Without it a second Despawn would list the object
    // twice and two Spawn calls could receive it.
    bool m_released = false;
};

struct Pools {
    std::map<std::string, std::unique_ptr<ObjectPool>> byName;
    bool registered = false;
};

Pools& pools() {
    static Pools p;
    return p;
}

}  // namespace

ObjectPool& ObjectPool::Get(const std::string& name) {
    Pools& p = pools();
    // One registered reset covers all pools; ResetAll clears the flag so that the next Get
    // registers again.
    if (!p.registered) {
        p.registered = true;
        Util::SingletonRegistry::add([] { ObjectPool::ResetAll(); });
    }
    auto& slot = p.byName[name];
    // Plain new, since std::make_unique cannot reach the private constructor.
    if (!slot) slot.reset(new ObjectPool(name));
    return *slot;
}

void ObjectPool::ResetAll() {
    pools().byName.clear();
    pools().registered = false;
}

zel::GameObject* ObjectPool::Root() {
    zel::World* world = zel::World::current();
    if (!world) return nullptr;
    zel::GameObject* root = m_root.get();
    if (root && &root->world() == world && !root->destroy_pending()) return root;
    // The free objects belonged to the lost root, so none of them is reused under the new one.
    m_free.clear();
    root = zel::GameObject::create(m_name);
    m_root.reset(root);
    return root;
}

zel::GameObject* ObjectPool::Spawn(const std::string& key, const Builder& build) {
    zel::GameObject* root = Root();
    if (!root) return nullptr;
    // Free objects can be destroyed while they wait. Purging them first lets the loop below use
    // each entry without a check.
    std::erase_if(m_free, [](const Free& f) { return !f.obj || f.obj->destroy_pending(); });
    for (auto it = m_free.begin(); it != m_free.end(); ++it) {
        if (it->key != key) continue;
        zel::GameObject* obj = it->obj.get();
        m_free.erase(it);
        obj->get_component<PoolMember>()->m_released = false;
        obj->set_active(true);
        return obj;
    }
    zel::GameObject* obj = build ? build(&root->transform()) : nullptr;
    if (!obj) return nullptr;
    // A builder may ignore the parent it was given, so the object is moved under the root here.
    if (obj->parent_object() != root) obj->transform().set_parent(&root->transform(), false);
    obj->add_component<PoolMember>(m_name, key);
    ++m_created;
    return obj;
}

void ObjectPool::Despawn(zel::GameObject* obj) {
    if (!obj) return;
    auto* member = obj->get_component<PoolMember>();
    if (!member || member->m_pool != m_name || member->m_released) return;
    member->m_released = true;
    obj->set_active(false);
    m_free.push_back({member->m_key, zel::Ref<zel::GameObject>(obj)});
}

size_t ObjectPool::FreeCount() const {
    // Dead entries stay listed until the next Spawn purges them, so they are left out: three
    // entries with one destroyed give 2.
    return static_cast<size_t>(std::count_if(m_free.begin(), m_free.end(), [](const Free& f) { return f.obj.get(); }));
}
