/*
 * Drives single tunnel segments through their life without the track builder: set-up on the first
 * frame, the reveal by ShowTrap, the turning of the trap, and destruction. The fixture builds a
 * segment by hand and copies a token into it; the first world frame then applies the angle, colour
 * and texture, so settings have to be in place before it. Skin, run kind and trap colour are read
 * from shared managers and statics, which the fixture resets around each test. Time passes only
 * through world->frame, so angles can be checked at exact moments.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>

#include "progress/SaveDataManager.h"
#include "engine/EventsMgr.h"
#include "platform/check.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene/renderer.h"
#include "platform/scene/texture.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/MissionData.h"
#include "run/TrapReveal.h"
#include "run/TunnelView.h"
#include "run/motion/Roata1AnimationZ_a.h"
#include "engine/base/Singleton.h"

#include "support/angles.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace {

// Divides the times used below into whole frames: 0.6 s is 12 frames and 1.2 s is 24.
constexpr float kDt = 0.05f;

class TunnelViewTest : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    // Process state is reset before the world and the managers are made, so nothing carries over
    // from an earlier test. Game type 0 is the endless run, the one in which gems can appear.
    void SetUp() override {
        fresh_process();
        world = std::make_unique<zel::World>();
        gm = &GameManager::Instance();
        gm->m_gameTp = 0;
        SaveDataManager::Instance().getUserInfo().RTunnelInd = 1;
        MainView::m_trapColor = zel::Color::rgb255(255, 235, 4);
        // Textures exist for skins 1 to 20 only, which is what lets a test ask for a missing one
        // with skin 77.
        for (int i = 1; i <= 20; ++i)
            zel::Resources::add_asset(TunnelView::TexturePath(i), [] { return std::make_shared<zel::Texture>(2, 2); });
        // The gem is a bare object, and the gem test finds it by this name.
        zel::Resources::add_prefab(TunnelView::kGemPath, [](zel::Transform* parent) {
            return zel::GameObject::create("Gem", parent);
        });
    }
    // The world goes before the process state, because a segment that listens to EventsMgr
    // detaches from it when destroyed.
    void TearDown() override {
        world.reset();
        fresh_process();
    }

    // A segment as the content builds it: a tube, a trap root on the axis
    // holding `traps` meshes, an effect object when asked. The builder's
    // settings go in before the first frame, as the track builder does.
    TunnelView* segment(int traps, bool effect = false, MissionData token = MissionData(21, 0, 0)) {
        auto* root = zel::GameObject::create("Tunnel");
        auto* view = root->add_component<TunnelView>();
        auto* tube = zel::GameObject::create("Tube", &root->transform());
        view->m_MeshRenderer.reset(tube->add_component<zel::MeshRenderer>());
        if (traps > 0) {
            auto* trap = zel::GameObject::create("Trap", &root->transform());
            view->m_trapObj.reset(trap);
            for (int i = 0; i < traps; ++i) {
                auto* mesh = zel::GameObject::create("Trap_" + std::to_string(i), &trap->transform());
                view->m_TrapMeshRenderer.emplace_back(mesh->add_component<zel::MeshRenderer>());
            }
        }
        if (effect) {
            auto* ef = zel::GameObject::create("Ef", &root->transform());
            // The effect starts switched off, so that the win event has something to show.
            ef->set_active(false);
            view->m_efObj.reset(ef);
        }
        // The three parts of the token: the kind, the starting angle in degrees and the motion
        // variant, where 0 means no motion.
        view->m_trapInd = token.tunId;
        view->m_rotaVal = token.rtoVal;
        view->m_rataSpeedInd = token.rtoInd;
        return view;
    }

    // Rounds to the nearest count of frames. Cutting off the fraction could lose a frame when the
    // division lands just below a whole number.
    void run(float seconds) {
        const int n = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < n; ++i) world->frame(kDt);
    }
    // Signed degrees let a turn to the left be compared as -60 rather than 300.
    static float trapZ(TunnelView* v) { return signedDeg(v->m_trapObj->transform().local_euler_angles().z); }

    std::unique_ptr<zel::World> world;
    GameManager* gm = nullptr;
};

// Starts at 90 and adds the 60 degrees of variant 1 over 1.2 s: 120 halfway, 150 at the end, and
// still 150 two seconds later.
TEST_F(TunnelViewTest, TokenTurnIsAppliedAtSetUpAndTheRevealTurnsOnFromThere) {
    // "21(90)a"
    TunnelView* v = segment(1, false, MissionData(21, 90, 1));
    // Leaves a tilt on the other two axes, to show that set-up replaces the whole rotation and not
    // just z.
    v->m_trapObj->transform().set_local_euler_angles({20, 10, 0});
    world->frame(kDt);
    EXPECT_NEAR(trapZ(v), 90, 1e-3);
    const zel::Vec3 e = v->m_trapObj->transform().local_euler_angles();
    EXPECT_NEAR(signedDeg(e.x), 0, 1e-3);
    EXPECT_NEAR(signedDeg(e.y), 0, 1e-3);

    v->ShowTrap();
    world->frame(kDt);  // the rotator starts
    run(0.6f);
    EXPECT_NEAR(trapZ(v), 120, 0.5);
    run(0.6f);
    EXPECT_NEAR(trapZ(v), 150, 1e-2);
    run(2.0f);
    EXPECT_NEAR(trapZ(v), 150, 1e-2);
}

// The start angle is 0 throughout, so the figures are the turn itself. At 0.6 s a turn of 1.2 s is
// half done, while variants 9 and -3 take 1.0 s and have covered 0.6 of 60, which is 36. Variant
// -3 behaves like 9 and is no mirror image of 3.
TEST_F(TunnelViewTest, EachMotionVariantTurnsTheTrapOnceByItsAngle) {
    struct Case {
        int ind;
        float midway;  // at 0.6 s
        float end;     // once done
        float seconds; // how long it moves
    };
    const Case cases[] = {
        {1, 30, 60, 1.2f},   {2, 45, 90, 1.2f},    {3, -30, -60, 1.2f}, {4, -45, -90, 1.2f},
        {5, 60, 120, 1.2f},  {6, -60, -120, 1.2f}, {7, 30, 0, 2.4f},    {9, 36, 60, 1.0f},
        {-3, 36, 60, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.ind));
        TunnelView* v = segment(1, false, MissionData(20, 0, c.ind));
        world->frame(kDt);
        v->ShowTrap();
        // One frame for the rotator to start, so the times below count from the start of its
        // motion.
        world->frame(kDt);
        ASSERT_NE(v->m_trapObj->get_component<Roata1AnimationZ_a>(), nullptr);
        run(0.6f);
        EXPECT_NEAR(trapZ(v), c.midway, 0.5);
        // The first 0.6 s have already run, so only the rest of the motion is left.
        run(c.seconds - 0.6f);
        EXPECT_NEAR(trapZ(v), c.end, 1e-2);
        run(3.0f);
        EXPECT_NEAR(trapZ(v), c.end, 1e-2) << "the one-time turn must not repeat";
        zel::destroy(v->game_object());
    }
}

// Variant 7 adds 60 degrees in 1.2 s and takes them back in the next 1.2 s: 30, 90, 30.
TEST_F(TunnelViewTest, LetterGSwingsOutAndBackThenStays) {
    TunnelView* v = segment(1, false, MissionData(44, 30, 7));
    world->frame(kDt);
    v->ShowTrap();
    world->frame(kDt);
    run(1.2f);
    EXPECT_NEAR(trapZ(v), 90, 1e-2);
    run(1.2f);
    EXPECT_NEAR(trapZ(v), 30, 1e-2);
    // Six looks spread over 2.4 s, the length of a full swing. A single look at the end would find
    // a repeated swing back at 30 and miss it.
    for (int i = 0; i < 6; ++i) {
        run(0.4f);
        EXPECT_NEAR(trapZ(v), 30, 1e-2);
    }
}

// The traps are hidden by set-up and have to be active as soon as ShowTrap returns, with no frame
// in between. With variant 0 no rotator is added and the angle stays at 45.
TEST_F(TunnelViewTest, WithoutAVariantTheRevealShowsTheTrapsButNeverTurnsThem) {
    TunnelView* v = segment(2, false, MissionData(30, 45, 0));
    world->frame(kDt);
    for (auto& r : v->m_TrapMeshRenderer) EXPECT_FALSE(r->game_object()->active_self());
    v->ShowTrap();
    for (auto& r : v->m_TrapMeshRenderer) EXPECT_TRUE(r->game_object()->active_self());
    run(2.0f);
    EXPECT_EQ(v->m_trapObj->get_component<Roata1AnimationZ_a>(), nullptr);
    EXPECT_NEAR(trapZ(v), 45, 1e-3);
}

// The colour is read during the first frame of a segment, so that frame has to run before the
// shared colour changes. The first segment must then keep its old colour while the second takes
// the new one.
TEST_F(TunnelViewTest, TrapsTakeTheColourOfTheirSetUpWithAlphaZero) {
    MainView::m_trapColor = zel::Color::rgb255(104, 42, 238);
    TunnelView* first = segment(2);
    world->frame(kDt);
    MainView::m_trapColor = zel::Color::rgb255(76, 201, 36);
    TunnelView* second = segment(1);
    world->frame(kDt);
    for (auto& r : first->m_TrapMeshRenderer) EXPECT_EQ(r->get_color(), zel::Color::rgb255(104, 42, 238, 0));
    EXPECT_EQ(second->m_TrapMeshRenderer[0]->get_color(), zel::Color::rgb255(76, 201, 36, 0));
    // Each trap has its own copy: the colours did not bleed into a shared material.
    EXPECT_NE(first->m_TrapMeshRenderer[0]->material(), second->m_TrapMeshRenderer[0]->material());
}

// Changing the skin does not touch a segment that is already set up; Reflush reads the index again
// and swaps the texture.
TEST_F(TunnelViewTest, TubeTakesTheTextureOfTheSkinInEffectAndReflushFollowsIt) {
    SaveDataManager::Instance().getUserInfo().RTunnelInd = 12;
    TunnelView* v = segment(0);
    world->frame(kDt);
    EXPECT_EQ(v->m_textureInd, 12);
    EXPECT_EQ(v->m_MeshRenderer->material()->main_texture(),
              zel::Resources::load<zel::Texture>("Mesh_Object/Tunnel_Tex/Tube12"));
    SaveDataManager::Instance().getUserInfo().RTunnelInd = 3;
    v->Reflush();
    EXPECT_EQ(v->m_textureInd, 3);
    EXPECT_EQ(v->m_MeshRenderer->material()->main_texture(),
              zel::Resources::load<zel::Texture>("Mesh_Object/Tunnel_Tex/Tube3"));
}

TEST_F(TunnelViewTest, AMissingTubeTextureKeepsTheOneShownAndIsLogged) {
    SaveDataManager::Instance().getUserInfo().RTunnelInd = 5;
    TunnelView* v = segment(0);
    world->frame(kDt);
    auto shown = v->m_MeshRenderer->material()->main_texture();
    ASSERT_NE(shown, nullptr);
    // With the tube index at 0 the skin comes from m_RandTunnlInd instead, which is how 77 gets
    // asked for.
    SaveDataManager::Instance().getUserInfo().RTunnelInd = 0;
    gm->user().m_RandTunnlInd = 77;  // no such skin
    zel::log::Capture log;
    // The one failed check is expected and counted. The guard starts after the good set-up, so the
    // count belongs to Reflush alone.
    zel::ExpectCheckFailures missing;
    v->Reflush();
    EXPECT_EQ(v->m_MeshRenderer->material()->main_texture(), shown);
    EXPECT_TRUE(log.contains("Tube77"));
    EXPECT_EQ(missing.count(), 1);
}

TEST_F(TunnelViewTest, GemsOnlyInTheEndlessRunAboutOneRevealInFive) {
    // One complete trial: build, set up, reveal, look for the gem among the direct children of the
    // root, destroy. The result tells whether a gem was there.
    auto reveal = [&](int traps) {
        TunnelView* v = segment(traps);
        world->frame(kDt);
        v->ShowTrap();
        zel::GameObject* root = v->game_object();
        zel::GameObject* gem = nullptr;
        for (auto& c : root->children())
            if (c->name() == "Gem") gem = c.get();
        if (gem) {
            const zel::Transform& t = gem->transform();
            EXPECT_EQ(t.local_position(), zel::Vec3(0, 0, 0));
            EXPECT_EQ(t.local_scale(), zel::Vec3(1, 1, 1));
            const float z = t.local_euler_angles().z;
            EXPECT_NEAR(z, std::round(z), 1e-2) << "a whole number of degrees";
        }
        // The segment and its gem are gone before the next trial, so hundreds of trials do not
        // pile up. Afterwards the gem pointer is only compared with null and not followed.
        zel::destroy(root);
        world->frame(kDt);
        return gem != nullptr;
    };
    gm->m_gameTp = 0;
    int gems = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i) gems += reveal(1);
    // Gems are random, so the count gets a margin: 1000 reveals should give about 200, and 141 to
    // 259 pass. That is more than four standard deviations either way, so a failure by chance is
    // very rare.
    EXPECT_GT(gems, n / 5 - 60);
    EXPECT_LT(gems, n / 5 + 60);

    // At one in five, 200 reveals in a row without a gem would be practically impossible by luck.
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(reveal(0)) << "a plain segment never gets a gem";
    gm->m_gameTp = 7;
    for (int i = 0; i < 300; ++i) EXPECT_FALSE(reveal(1)) << "levels never get gems";
}

// Only the segment with an effect registers a handler, hence the count of one for two segments.
TEST_F(TunnelViewTest, WinEventShowsTheEffectOfSegmentsThatHaveOne) {
    TunnelView* withEf = segment(0, true);
    TunnelView* plain = segment(1);
    world->frame(kDt);
    EXPECT_EQ(EventsMgr::Instance().HandlerCount("TunnelEf_Show"), 1u);
    EXPECT_FALSE(withEf->m_efObj->active_self());
    EventsMgr::Instance().TriggerEvent("TunnelEf_Show");
    EXPECT_TRUE(withEf->m_efObj->active_self());

    // The log is captured before the segments go, because a needless detach would warn while they
    // are being destroyed.
    zel::log::Capture log;
    zel::destroy(plain->game_object());
    zel::destroy(withEf->game_object());
    world->frame(kDt);
    EXPECT_EQ(EventsMgr::Instance().HandlerCount("TunnelEf_Show"), 0u);
    EXPECT_EQ(log.count(zel::log::Level::Warning), 0) << "a segment that never listened does not detach";
    EventsMgr::Instance().TriggerEvent("TunnelEf_Show");  // reaches no destroyed segment
}

}  // namespace

// The growth is in draw_scale alone. The transform keeps its scale of 1 and the collider is
// enabled from the first moment, so the rules meet a full trap while the picture still shows a
// small one.
TEST_F(TunnelViewTest, RevealedTrapsGrowIntoThePictureWhileTheirVolumesAreWholeAtOnce) {
    TunnelView* v = segment(2, false, MissionData(30, 0, 0));
    auto* volume = v->m_TrapMeshRenderer[0]->game_object()->add_component<zel::BoxCollider>();
    world->frame(kDt);
    v->ShowTrap();
    auto drawn = [&] { return v->m_TrapMeshRenderer[1]->draw_scale; };
    EXPECT_FLOAT_EQ(drawn(), TrapReveal::kStartScale) << "small in the frame it shows";
    EXPECT_TRUE(volume->is_active_and_enabled());
    EXPECT_EQ(v->m_TrapMeshRenderer[0]->transform().lossy_scale(), zel::Vec3(1));

    // A stopped clock holds the growth.
    world->clock().time_scale = 0;
    // Ten frames pass here, but with a time scale of 0 they carry no game time.
    run(0.5f);
    EXPECT_FLOAT_EQ(drawn(), TrapReveal::kStartScale);
    world->clock().time_scale = 1;

    run(TrapReveal::kSeconds / 2);
    EXPECT_GT(drawn(), 0.6f);
    // Together with the half before, this is one and a half times the growth period, enough for
    // TrapReveal to finish and remove itself.
    run(TrapReveal::kSeconds);
    EXPECT_FLOAT_EQ(drawn(), 1.0f);
    EXPECT_EQ(v->m_trapObj->get_component<TrapReveal>(), nullptr) << "done, and gone";
    EXPECT_EQ(v->m_TrapMeshRenderer[0]->transform().lossy_scale(), zel::Vec3(1));
}
