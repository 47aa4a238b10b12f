/*
 * Requests the same pooled prefab twice per frame and finishes the work in the load callback,
 * which copies the prefab, then scales and places the copy. The component may be gone when a load
 * answers, so the callback reaches it through a Ref and not through this.
 */
#include "effects/testdd.h"

#include <any>
#include <memory>

#include "engine/ResourcesLoad.h"
#include "engine/resources/LoadManager.h"
#include "platform/world.h"

void testdd::update() {
    spawn();
    spawn();
}

void testdd::spawn() {
    zel::Ref<zel::Component> self(this);
    LoadManager::LoadPrefab(LoadManager::PATH_PREFAB_POOL + "coin_102",
                            [self](std::shared_ptr<zel::Asset> obj, const std::any&) {
                                auto* me = self.get();
                                auto prefab = std::dynamic_pointer_cast<PrefabAsset>(obj);
                                if (!me || !prefab) return;
                                // The parent is read when the load answers, so a component moved
                                // in the meantime spawns under its new parent.
                                zel::Transform* parent = me->transform().parent();
                                zel::GameObject* go = prefab->Instantiate(parent);
                                if (!go) return;
                                zel::Random& rnd = me->world().random();
                                const int x = rnd.range(0, 1280), y = rnd.range(0, 720);
                                go->transform().set_local_scale({1, 1, 1});
                                // Shifts the drawn point by half the area: (640, 360) lands on the
                                // parent's origin and (0, 0) at (-640, -360).
                                go->transform().set_local_position(
                                    {static_cast<float>(x - 640), static_cast<float>(y - 360), 0});
                            });
}
