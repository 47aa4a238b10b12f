/*
 * Finds or creates the surviving host object. Once the referenced component is gone, the next
 * Instance call builds another.
 */
#include "engine/base/MonoManager.h"

namespace Engine {

MonoManager* MonoManager::Instance() {
    if (MonoManager* m = m_instance.get()) return m;
    auto* go = zel::GameObject::create("MonoManager");
    if (!go) return nullptr;
    auto* m = go->add_component<MonoManager>();
    go->dont_destroy_on_load();
    m_instance.reset(m);
    return m;
}

}  // namespace Engine
