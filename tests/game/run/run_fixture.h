#pragma once
// A small run scene: segments that hold a trap on the tube's top, a point
// gate across the tube and (for the finish) an end gate; a ball model whose
// first child is a ball of radius 0.5; the rig, the track root and the labels of
// the run screen. The scene "MainView" is this fixture's, so a run starts
// the way the game starts one: GameManager::initGame and two frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/renderer.h"
#include "platform/scene/texture.h"
#include "platform/tween.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "run/AppConst.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"
#include "run/TunnelView.h"
#include "engine/base/Singleton.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace runtest {

constexpr float kDt = 0.02f;  // one fixed step per frame
// The ball rides this far from the tube's axis, in the rig's local space. A volume meant to meet
// an unsteered ball needs the same y.
constexpr float kBallY = -2.0f;

// The collider takes a triangle list, so the indexed box mesh is converted. Both come from one
// size, which keeps the visible box and the colliding one the same.
inline std::shared_ptr<const zel::TriangleMesh> boxTriangles(const zel::Vec3& size) {
    auto mesh = zel::Mesh::box(size);
    return zel::TriangleMesh::from_indexed(mesh->positions, mesh->indices);
}

inline zel::GameObject* makeVolume(const std::string& name, const std::string& tag, zel::Transform* parent,
                                   zel::Vec3 pos, zel::Vec3 size, bool mesh) {
    // The position is local to the parent. With mesh set, the volume gets a renderer and a mesh
    // collider, as the traps have; otherwise it is an invisible box collider, as used for gates
    // and gems.
    auto* go = zel::GameObject::create(name, parent);
    // The ball decides by this tag what a contact does, so a misspelt tag ends in its error log
    // and not in a point or a crash.
    go->set_tag(tag);
    go->transform().set_local_position(pos);
    if (mesh) {
        go->add_component<zel::MeshRenderer>(zel::Mesh::box(size));
        go->add_component<zel::MeshCollider>()->mesh = boxTriangles(size);
    } else {
        go->add_component<zel::BoxCollider>()->size = size;
    }
    return go;
}

// Segment id -> a segment of 20 units along z. Traps sit on the top of the
// tube, away from the ball at the bottom, so a run without steering never
// crashes; tests that want a crash put a trap in the ball's way themselves.
inline zel::GameObject* makeSegment(int id, zel::Transform* parent) {
    auto* root = zel::GameObject::create("Tunnel_" + std::to_string(id), parent);
    auto* tv = root->add_component<TunnelView>();
    auto* tube = zel::GameObject::create("Tube", &root->transform());
    // The tiny box has no collider and serves to give the view a tube renderer to refer to.
    tv->m_MeshRenderer.reset(tube->add_component<zel::MeshRenderer>(zel::Mesh::box({0.1f, 0.1f, 0.1f})));
    // Id -1 is the finish. It returns before the trap is made, so its m_trapObj stays unset and
    // its end gate is the only thing to touch.
    if (id == -1) {
        makeVolume("End", "End", &root->transform(), {0, 0, 10}, {6, 6, 0.2f}, false);
        return root;
    }
    // Id 0 is an empty stretch with neither trap nor point.
    if (id == 0) return root;
    auto* trap = zel::GameObject::create("Trap", &root->transform());
    trap->transform().set_local_position({0, 0, 10});
    tv->m_trapObj.reset(trap);
    // The mesh hangs 2 units off the Trap object, which lies on the axis, so turning Trap about z
    // carries it around the tube. A half turn takes it from y 2 to y -2, right into the ball's
    // lane.
    auto* mesh = makeVolume("TrapMesh", "Trap", &trap->transform(), {0, 2, 0}, {1, 0.5f, 1}, true);
    tv->m_TrapMeshRenderer.emplace_back(mesh->get_component<zel::MeshRenderer>());
    // The gate reaches 3 units to each side of the axis and the ball at most 2.5 (2 plus its
    // radius), so the ball passes through it at whatever angle the rig is turned.
    makeVolume("Point", "Point", &root->transform(), {0, 0, 12}, {6, 6, 0.2f}, false);
    return root;
}

inline void registerPrefabs() {
    // Besides -1 and 0 these are the ids the shipped scripts use. An id new to the scripts needs a
    // prefab here before a run can load it.
    for (int id : {-1, 0, 10, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 36, 37, 40, 41, 42, 43, 44, 50,
                   51, 60, 61})
        zel::Resources::add_prefab("Prefab/Game/Tunnel_" + std::to_string(id),
                                   [id](zel::Transform* p) { return makeSegment(id, p); });
    for (int ind = 1; ind <= 51; ++ind) {
        // One-digit numbers get a leading zero in the path: 7 becomes "07" and 12 stays "12".
        const std::string num = (ind < 10 ? "0" : "") + std::to_string(ind);
        zel::Resources::add_prefab("Mesh_Object/Ball_Prefab/Ball_" + num, [num](zel::Transform* p) {
            auto* root = zel::GameObject::create("Ball_" + num, p);
            // Ball has to remain the first child of the model, since ballBody() reaches it as
            // child 0.
            auto* body = zel::GameObject::create("Ball", &root->transform());
            body->add_component<zel::MeshRenderer>(zel::Mesh::sphere(0.5f));
            return root;
        });
        zel::Resources::add_prefab("Mesh_Object/Effect/Effect_Prefab/Impact_Ball/Impact_Ball_" + num,
                                   [num](zel::Transform* p) {
                                       return zel::GameObject::create("Impact_Ball_" + num, p);
                                   });
    }
    for (int tube = 1; tube <= 20; ++tube)
        zel::Resources::add_asset("Mesh_Object/Tunnel_Tex/Tube" + std::to_string(tube),
                                  [] { return std::make_shared<zel::Texture>(2, 2); });
    zel::Resources::add_prefab("Mesh_Object/Ball_Prefab/Ball_Gem_01", [](zel::Transform* p) {
        auto* gem = zel::GameObject::create("Ball_Gem_01", p);
        // The gem's box sits at y 2.5, on the far side of the axis from the ball, so an unsteered
        // run does not collect it.
        auto* body = makeVolume("Gem", "Score", &gem->transform(), {0, 2.5f, 10}, {0.4f, 0.4f, 0.4f}, false);
        (void)body;
        return gem;
    });
}

// The run scene as a test sees it.
struct Scene {
    // These are plain pointers to objects the world owns. They are good only while the loaded
    // scene lives, and build assigns them anew for the next one.
    MainView* view = nullptr;
    zel::GameObject* rig = nullptr;
    zel::GameObject* ballRoot = nullptr;
    zel::GameObject* overlay = nullptr;
    zel::GameObject* failPanel = nullptr;
    zel::GameObject* trail = nullptr;
    zel::Text* score = nullptr;
    zel::Text* coins = nullptr;
    zel::Text* percent = nullptr;
    zel::Slider* bar = nullptr;
    zel::Camera* camera = nullptr;
};

class RunTest : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        // The process state is reset before the world is made, so a test starts without what an
        // earlier one left in singletons or preferences.
        fresh();
        world = std::make_unique<zel::World>();
        registerPrefabs();
        // The builder captures this and runs later, during a frame that loads the scene. The empty
        // menu scene gives a switch back to the menu something to load.
        zel::SceneRegistry::add("MainView", [this](zel::World&) { build(); });
        zel::SceneRegistry::add("MainMenuView", [](zel::World&) {});
        gm = &GameManager::Instance();
    }
    void TearDown() override {
        // The world goes first, so its objects are torn down while the singletons they may call
        // are still there.
        world.reset();
        fresh();
    }
    static void fresh() { fresh_process(); }

    void build() {
        auto* root = zel::GameObject::create("MainView");
        auto* track = zel::GameObject::create("Track", &root->transform());
        s.rig = zel::GameObject::create("BallBg", &root->transform());
        auto* mover = s.rig->add_component<MoveAnimation>();
        mover->m_duration = speed;
        // Ball, trail and camera are children of the rig and travel with it. As the ball sits off
        // the rig's axis, turning the rig about z swings it around the tube.
        s.ballRoot = zel::GameObject::create("BallRoot", &s.rig->transform());
        s.ballRoot->transform().set_local_position({0, kBallY, 0});
        s.trail = zel::GameObject::create("RunEf", &s.rig->transform());
        s.trail->add_component<zel::ParticleSystem>();
        auto* cam = zel::GameObject::create("Main Camera", &s.rig->transform());
        cam->set_tag("MainCamera");
        s.camera = cam->add_component<zel::Camera>();
        auto label = [root](const char* name) {
            return zel::GameObject::create(name, &root->transform())->add_component<zel::Text>();
        };
        s.score = label("Score");
        s.coins = label("Coins");
        s.percent = label("Percent");
        s.bar = zel::GameObject::create("Progress", &root->transform())->add_component<zel::Slider>();
        s.overlay = zel::GameObject::create("StartOverlay", &root->transform());
        s.overlay->set_active(false);
        auto* finger = zel::GameObject::create("Finger", &s.overlay->transform());
        s.failPanel = zel::GameObject::create("FailPanel", &root->transform());
        s.failPanel->set_active(false);

        // The view is added after the objects it refers to, and its references are filled before
        // build returns, so they are in place when later frames run it.
        s.view = root->add_component<MainView>();
        s.view->m_trapRoot.reset(track);
        s.view->m_ballBgObj.reset(s.rig);
        s.view->m_ballObjRoot.reset(s.ballRoot);
        s.view->m_ballRunEf.reset(s.trail);
        s.view->m_scoreTxt.reset(s.score);
        s.view->m_coinTxt.reset(s.coins);
        s.view->m_sliVal.reset(s.percent);
        s.view->m_misSLv.reset(label("LevelNow"));
        s.view->m_misNLv.reset(label("LevelNext"));
        s.view->m_misSlider.reset(s.bar);
        s.view->m_mainMenuView.reset(s.overlay);
        s.view->m_finger.reset(finger);
        s.view->m_faileView.reset(s.failPanel);
    }

    // initGame and the two frames that load the scene and start it.
    void startRun(int tp) {
        gm->initGame(tp);
        // Loading and starting take these frames, so a test that calls initGame itself must step
        // the world before it touches s.
        frames(2);
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) world->frame(dt);
    }
    // Adding 0.5 before the cast rounds to the nearest frame. 1.4 / 0.02 may come out slightly
    // under 70, and a bare cast would then run one frame too few.
    void seconds(float t) { frames(static_cast<int>(t / kDt + 0.5f)); }

    float rigZ() const { return s.rig->transform().local_position().z; }
    float rigTurn() const {
        float z = s.rig->transform().local_euler_angles().z;
        // Angles above 180 are shown as negative, so 350 reads as -10 and a turn to either side of
        // zero stays continuous.
        return z > 180 ? z - 360 : z;
    }
    // Segment origins of the window, oldest first.
    std::vector<float> windowZ() const {
        std::vector<float> out;
        // Empty slots in the window are skipped, so the result can be shorter than m_tunnels and
        // its indexes need not match.
        for (auto& t : s.view->m_tunnels)
            if (t) out.push_back(t->transform().local_position().z);
        return out;
    }
    zel::GameObject* ball() const { return s.view->m_ballObj.get(); }
    // Valid only once the run has created its ball. This child carries the ball's components,
    // while ball() returns the model root above it.
    zel::GameObject* ballBody() const { return ball()->transform().child(0)->game_object(); }

    std::unique_ptr<zel::World> world;
    GameManager* gm = nullptr;
    Scene s;
    float speed = 0;  // the rig's mover; tests that drive the ball set it
};

}  // namespace runtest
