#pragma once
// A world with the segment and ball content registered, a game manager with a
// fresh profile, and the tools the segment checks share.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentParts.h"
#include "content/segments/Geometry.h"
#include "engine/EventsMgr.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene/texture.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/TunnelView.h"
#include "engine/base/Singleton.h"
#include "support/fresh_process.h"

namespace segtest {

constexpr float kDt = 0.02f;  // one fixed step per frame, as the headless host runs

inline void registerContentOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSegmentContent();
    RegisterBallContent();
}

inline std::string segmentPath(int id) { return "Prefab/Game/Tunnel_" + std::to_string(id); }

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fresh_process();
        registerContentOnce();
        world = std::make_unique<zel::World>();
        zel::physics(*world);
        gm = &GameManager::Instance();
        gm->m_gameTp = 1;
    }
    void TearDown() override {
        world.reset();
        fresh_process();
    }

    // An instance of the segment at the track's origin, set up (traps hidden)
    // as the track builder leaves it after its first frame.
    TunnelView* segment(int id, int rotaVal = 0, int speedInd = 0) {
        zel::GameObject* obj = zel::Resources::instantiate(segmentPath(id));
        if (!obj) return nullptr;
        TunnelView* view = obj->get_component<TunnelView>();
        if (!view) return nullptr;
        view->m_trapInd = id;
        view->m_rotaVal = rotaVal;
        view->m_rataSpeedInd = speedInd;
        world->frame(kDt);
        return view;
    }

    // Every object below root (root included) with the tag.
    static std::vector<zel::GameObject*> tagged(zel::GameObject* root, const std::string& tag) {
        std::vector<zel::GameObject*> out;
        std::vector<zel::GameObject*> stack{root};
        while (!stack.empty()) {
            zel::GameObject* g = stack.back();
            stack.pop_back();
            if (g->tag() == tag) out.push_back(g);
            for (auto& c : g->children()) stack.push_back(c.get());
        }
        return out;
    }

    // Mean absolute difference of the colour channels of two textures of one size.
    static float textureDistance(const zel::Texture& a, const zel::Texture& b) {
        const auto& pa = a.pixels();
        const auto& pb = b.pixels();
        if (pa.size() != pb.size()) return 1;
        double sum = 0;
        size_t n = 0;
        for (size_t i = 0; i < pa.size(); i += 4)
            for (size_t c = 0; c < 3; ++c, ++n) sum += std::abs(int(pa[i + c]) - int(pb[i + c]));
        return static_cast<float>(sum / static_cast<double>(n) / 255.0);
    }

    std::unique_ptr<zel::World> world;
    GameManager* gm = nullptr;
};

}  // namespace segtest
