/*
 * Passes a scene switch to the current world, and logs and returns false when there is none.
 */
#include "engine/base/SceneManager.h"

#include "platform/world.h"

bool SceneManager::LoadSceneAsync(const std::string& sceneName) {
    zel::World* w = zel::World::current();
    if (!w) {
        zel::log::error("SceneManager.LoadSceneAsync(" + sceneName + ") without a running world");
        return false;
    }
    return w->load_scene(sceneName);
}
