// How managers, controls and single-instance views come into being, and what
// survives a scene switch.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ads/AdControl.h"
#include "engine/TimeTaskManager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "progress/LocalDataManager.h"
#include "progress/SaveDataManager.h"
#include "run/AppConst.h"
#include "run/GameManager.h"
#include "screens/AppInit.h"
#include "engine/base/DontDestroyOnSwitch.h"
#include "engine/base/MonoManager.h"
#include "engine/base/Singleton.h"
#include "engine/base/ViewBase.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace {

// A manager whose Init records what it could see of its own class.
class ProbeManager : public Util::Singleton<ProbeManager> {
public:
    // Counts attempts, so a constructor that runs again after a failure or in a race shows up as
    // more than one.
    ProbeManager() { ++constructed; }
    void Init() override {
        ++inits;
        instanceSetDuringInit = Exists();
        // The flag clears itself before the throw, so one request fails and the next one goes
        // through.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("probe construction failed");
        }
        // Long enough for racing threads to reach the lock.
        if (slowInit) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Atomic because without a working lock several racing threads would count here at the same
    // moment.
    static inline std::atomic<int> constructed{0};
    static inline int inits = 0;
    // Starts as true, so the test can see false only if Init really ran and found no instance
    // published.
    static inline bool instanceSetDuringInit = true;
    static inline bool failNext = false;
    static inline bool slowInit = false;
};

// Init only counts here. Asking for the instance must not call it, unlike with a manager.
class ProbeControl : public ControlsBase<ProbeControl> {
public:
    void Init() { ++inits; }
    static inline int inits = 0;
};

class ProbeView : public ViewBase<ProbeView> {};
// Exists() stays true for the rest of the process once a view of the class
// registered, so the test that watches it become true has a class of its own.
class SceneView : public ViewBase<SceneView> {};

class Lifecycle : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    // The probe's counters and switches are static and outlive a test, so they are set back by
    // hand. A failNext left on would make the next test throw.
    void SetUp() override {
        fresh_process();
        ProbeManager::constructed = 0;
        ProbeManager::inits = 0;
        ProbeManager::instanceSetDuringInit = true;
        ProbeManager::failNext = false;
        ProbeManager::slowInit = false;
        ProbeControl::inits = 0;
    }
    // Objects are destroyed with the world first, and the process state is reset after that.
    void TearDown() override {
        world.reset();
        fresh_process();
    }

    // Built as a member, so the world already exists when SetUp runs and a test can create objects
    // from its first line.
    std::unique_ptr<zel::World> world = std::make_unique<zel::World>();
};

TEST_F(Lifecycle, AManagerIsPublishedOnlyAfterItsInit) {
    ProbeManager& first = ProbeManager::Instance();
    EXPECT_FALSE(ProbeManager::instanceSetDuringInit);
    EXPECT_TRUE(ProbeManager::Exists());
    EXPECT_EQ(&ProbeManager::Instance(), &first);
    EXPECT_EQ(ProbeManager::constructed, 1);
    EXPECT_EQ(ProbeManager::inits, 1);
}

// Inits ends at 2 because the failed attempt is counted before it throws. After the exception no
// half-built instance may be left for others to find.
TEST_F(Lifecycle, AFailedConstructionLeavesNoInstanceAndTheNextRequestTriesAgain) {
    ProbeManager::failNext = true;
    EXPECT_THROW(ProbeManager::Instance(), std::runtime_error);
    EXPECT_FALSE(ProbeManager::Exists());
    ProbeManager& second = ProbeManager::Instance();  // would deadlock if the lock had been kept
    EXPECT_TRUE(ProbeManager::Exists());
    EXPECT_EQ(&ProbeManager::Instance(), &second);
    EXPECT_EQ(ProbeManager::inits, 2);
}

// The slow Init holds the first thread inside construction for 20 ms, so that the others ask while
// it is still busy. One construction and one shared address show that they waited for it.
TEST_F(Lifecycle, RacingRequestsGetOneInstance) {
    ProbeManager::slowInit = true;
    constexpr int kThreads = 8;
    std::vector<ProbeManager*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes to its own slot, so the vector needs no lock. The slots are read only
    // after all threads have joined.
    for (int i = 0; i < kThreads; ++i) threads.emplace_back([&seen, i] { seen[i] = &ProbeManager::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ProbeManager::constructed, 1);
    for (ProbeManager* p : seen) EXPECT_EQ(p, seen[0]);
}

// Neither store may exist beforehand, or their presence afterwards would prove nothing. The
// comparison of addresses shows that the manager hands out the saved user info itself and not a
// copy.
TEST_F(Lifecycle, TheGameManagerBringsUpTheSaveStoreDuringItsInit) {
    ASSERT_FALSE(SaveDataManager::Exists());
    ASSERT_FALSE(LocalDataManager::Exists());
    // Emptied first, so that the sizes checked below can only come from the manager's Init.
    AppConst::m_missonDatas.clear();
    AppConst::m_missonRelADatas.clear();
    GameManager& gm = GameManager::Instance();
    EXPECT_TRUE(SaveDataManager::Exists());
    EXPECT_TRUE(LocalDataManager::Exists());
    EXPECT_EQ(&gm.user(), &SaveDataManager::Instance().getUserInfo());
    EXPECT_EQ(AppConst::m_missonDatas.size(), 51u);
    EXPECT_EQ(AppConst::m_missonRelADatas.size(), 31u);
}

// Asking for a control builds it once and gives back the same object later, but its Init waits for
// an explicit call. AdControl is the same: it exists and is not yet initialised.
TEST_F(Lifecycle, AControlIsConstructedWithoutItsInit) {
    ProbeControl& c = ProbeControl::Instance();
    EXPECT_EQ(&ProbeControl::Instance(), &c);
    EXPECT_EQ(ProbeControl::inits, 0);
    EXPECT_FALSE(AdControl::Instance().IsInit());
}

// Goes into a scene, out of it and back in. In between Instance() is null while Exists() is still
// true, so Exists() does not tell whether a live view can be used.
TEST_F(Lifecycle, AViewInASceneLoadedAgainRegistersAgain) {
    zel::SceneRegistry::add("BootTest_Views", [](zel::World&) {
        zel::GameObject::create("view")->add_component<SceneView>();
    });
    zel::SceneRegistry::add("BootTest_Other", [](zel::World&) { zel::GameObject::create("other"); });
    EXPECT_FALSE(SceneView::Exists());
    EXPECT_EQ(SceneView::Instance(), nullptr);

    world->load_scene("BootTest_Views");
    world->frame(0.02f);
    SceneView* first = SceneView::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(SceneView::Exists());

    world->load_scene("BootTest_Other");
    world->frame(0.02f);
    EXPECT_EQ(SceneView::Instance(), nullptr) << "destroyed with its scene";
    EXPECT_TRUE(SceneView::Exists());

    world->load_scene("BootTest_Views");
    world->frame(0.02f);
    SceneView* again = SceneView::Instance();
    ASSERT_NE(again, nullptr);
    // The new view is checked through the object found in the world. Comparing it with the old
    // pointer would prove nothing, since a new object may get the same address.
    EXPECT_EQ(again->game_object(), world->find("view"));
}

// The second component is still created; it is just not registered. A repeated Register on the
// holder succeeds, while one on the second view is refused as long as the first lives.
TEST_F(Lifecycle, ASecondLiveViewIsRefusedAndTheFirstStays) {
    auto* first = zel::GameObject::create("first")->add_component<ProbeView>();
    zel::log::Capture log;
    auto* second = zel::GameObject::create("second")->add_component<ProbeView>();
    EXPECT_EQ(ProbeView::Instance(), first);
    EXPECT_TRUE(log.contains("Can't have two instances of a view"));
    // The message has to name the object that already holds the place.
    EXPECT_TRUE(log.contains("first"));
    EXPECT_FALSE(second->Register());
    EXPECT_TRUE(first->Register());
}

// One object is marked to stay and one is not, so the switch has to tell them apart. The
// MonoManager stays without being marked by the test.
TEST_F(Lifecycle, MarkedObjectsAndTheMonoManagerSurviveSceneSwitches) {
    zel::SceneRegistry::add("BootTest_Other", [](zel::World&) { zel::GameObject::create("other"); });
    zel::GameObject* kept = zel::GameObject::create("kept");
    kept->add_component<DontDestroyOnSwitch>();
    zel::GameObject* dropped = zel::GameObject::create("dropped");
    Engine::MonoManager* mono = Engine::MonoManager::Instance();
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->game_object()->name(), "MonoManager");
    // These references become empty when their object is destroyed, whereas the raw pointers would
    // be left dangling.
    zel::Ref<zel::GameObject> keptRef(kept), droppedRef(dropped);

    world->load_scene("BootTest_Other");
    world->frame(0.02f);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(Engine::MonoManager::Instance(), mono);

    // After the manager's object is destroyed, the next request has to build a working one and not
    // return the dead one.
    zel::destroy(mono->game_object());
    world->frame(0.02f);
    Engine::MonoManager* fresh = Engine::MonoManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->game_object()->active_self());
    EXPECT_EQ(fresh->game_object()->name(), "MonoManager");
}

// The manager lives on an object in a world. Without one the request has to log an error and
// return null.
TEST_F(Lifecycle, WithoutAWorldThereIsNoMonoManager) {
    world.reset();
    zel::log::Capture log;
    EXPECT_EQ(Engine::MonoManager::Instance(), nullptr);
    EXPECT_GE(log.count(zel::log::Level::Error), 1);
}

// Adding the component does nothing yet; the scheduler appears with the first frame. Both delayed
// calls are then pending.
TEST_F(Lifecycle, AppInitStartsTheSchedulerAndSchedulesItsHooks) {
    auto* init = zel::GameObject::create("AppInit")->add_component<AppInit>();
    EXPECT_FALSE(TimeTaskManager::Exists());
    world->frame(0.02f);
    EXPECT_TRUE(TimeTaskManager::Exists());
    EXPECT_TRUE(init->m_isLoad);
    EXPECT_TRUE(world->is_invoking(init, "LoadPool"));
    EXPECT_TRUE(world->is_invoking(init, "ToLogin"));
    // 101 frames of 0.02 s make 2.02 s, after which neither call may still be waiting.
    for (int i = 0; i < 101; ++i) world->frame(0.02f);
    EXPECT_FALSE(world->is_invoking(init));
}

}  // namespace
