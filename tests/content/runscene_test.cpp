// The authored run scene: every reference wired, every resource the run can
// ask for present, steering through the real pointer path, and a long
// endless run on the real segments.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "ads/AdClients.h"
#include "ads/standins/AnalyticsLog.h"
#include "content/scenes/RunSceneNames.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "progress/Options.h"
#include "run/AppConst.h"
#include "run/BallView.h"
#include "run/GameManager.h"
#include "run/LevelScript.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"
#include "run/TunnelView.h"
#include "screens/FailView.h"
#include "run_scene_fixture.h"

namespace {

namespace names = run_scene_names;
using Type = zel::PointerEvent::Type;
using run_scene_test::kDt;

// Adds pointer input and a signed reading of the steering angle to the shared fixture, so the
// tests below can steer as a player does instead of calling the view directly.
class RunSceneTest : public run_scene_test::RunSceneFixture {
protected:
    // Queues one event and then runs one frame, so the effect of the event can be checked as soon
    // as this returns. Two events sent through here land in two separate frames.
    void pointer(Type type, zel::Vec2 at) {
        world->input().push_pointer({type, at});
        frames(1);
    }
    static float turn(const MainView& v) {
        // Brings the angle into the range -180 to 180, so a small turn to the other side reads as
        // a small negative number: 325 becomes -35, while 35 stays 35.
        const float z = v.m_ballBgObj->transform().local_euler_angles().z;
        return z > 180 ? z - 360 : z;
    }
};

}  // namespace

TEST_F(RunSceneTest, EveryReferenceIsWired) {
    // Level 4 is picked so the two level labels checked further down have known texts: the current
    // level, 4, and the one after it, 5.
    MainView* v = startRun(4);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(gm->m_MainView.get(), v);
    EXPECT_TRUE(v->m_finger && v->m_ballBgObj && v->m_ballObj && v->m_ballRunEf && v->m_misSlider && v->m_misSLv &&
                v->m_misNLv && v->m_sliVal && v->m_ballObjRoot && v->m_ballAni && v->m_scoreTxt && v->m_coinTxt &&
                v->m_mainMenuView && v->m_faileView && v->m_winView && v->m_trapRoot);
    EXPECT_NE(v->m_faileView->get_component<FailView>(), nullptr);
    EXPECT_FALSE(v->m_faileView->active_self());
    EXPECT_FALSE(v->m_winView->active_self());
    EXPECT_TRUE(v->m_mainMenuView->active_self());
    EXPECT_EQ(v->m_misSLv->text(), "4");
    EXPECT_EQ(v->m_misNLv->text(), "5");
    EXPECT_EQ(v->m_sliVal->text(), "0%");

    // The rig and the track share their parent's origin and axis.
    zel::Transform& rig = v->m_ballBgObj->transform();
    zel::Transform& track = v->m_trapRoot->transform();
    EXPECT_EQ(rig.parent(), track.parent());
    EXPECT_EQ(track.local_position(), zel::Vec3(0));
    EXPECT_EQ(rig.local_position(), zel::Vec3(0));
    EXPECT_FLOAT_EQ(v->m_ballAni->m_duration, names::kStartSpeed);
    // Asserted rather than expected, because an empty list would let the loop after it pass
    // without checking a single segment.
    ASSERT_EQ(v->m_tunnels.size(), 10u);
    for (auto& seg : v->m_tunnels) EXPECT_NE(seg->get_component<TunnelView>(), nullptr);

    // The ball's trigger parts sit on the model's first child.
    zel::GameObject* body = v->m_ballObj->transform().child(0)->game_object();
    EXPECT_NE(body->get_component<BallView>(), nullptr);
    EXPECT_NE(body->get_component<zel::SphereCollider>(), nullptr);
    EXPECT_NE(zel::Camera::main(), nullptr);
}

TEST_F(RunSceneTest, TheCameraShowsTheBallLowAndTheTrackAhead) {
    MainView* v = startRun(0);
    ASSERT_NE(v, nullptr);
    zel::Camera* cam = zel::Camera::main();
    ASSERT_NE(cam, nullptr);
    const zel::Vec2 screen = world->input().screen_size();
    const zel::Vec3 ball = cam->world_to_screen_point(v->m_ballObj->transform().position(), screen);
    // The z of a projected point tells which side of the camera it lies on. Without this check a
    // ball behind the camera could still give plausible x and y values.
    EXPECT_GT(ball.z, 0);
    EXPECT_NEAR(ball.x / screen.x, 0.5f, 0.01f);
    // Dividing by the screen height makes the bounds hold for whatever size the world uses. Screen
    // y grows upwards, so 0.1 to 0.45 is the lower part of the picture.
    EXPECT_GT(ball.y / screen.y, 0.1f);
    EXPECT_LT(ball.y / screen.y, 0.45f);
    // Where the next traps are revealed, on the axis and on the ball's lane.
    const zel::Vec3 rig = v->m_ballBgObj->transform().position();
    // Both points lie 35 units further along z, the direction of travel. They must show higher on
    // the screen than the ball and still below its top edge.
    for (zel::Vec3 p : {rig + zel::Vec3{0, 0, 35}, v->m_ballObj->transform().position() + zel::Vec3{0, 0, 35}}) {
        const zel::Vec3 sp = cam->world_to_screen_point(p, screen);
        EXPECT_GT(sp.z, 0);
        EXPECT_GT(sp.y, ball.y);
        EXPECT_LT(sp.y, screen.y);
    }
}

TEST_F(RunSceneTest, EveryResourceTheRunAsksForExists) {
    std::set<std::string> missing;
    // Collects the missing paths instead of stopping at the first one. The set also keeps a path
    // that many scripts share from being counted twice.
    auto need = [&](const std::string& path) {
        if (!zel::Resources::has(path)) missing.insert(path);
    };
    // The range runs past the ids in use at both ends, since an unknown kind must also be given a
    // path that exists.
    for (int tp = -5; tp <= 70; ++tp) need(MainView::TunnelPathForKind(tp));
    auto tokens = [&](const std::vector<MissionList>& lists) {
        for (const MissionList& list : lists)
            for (const MissionData& d : list.m_list) need(MainView::TunnelPathForToken(d));
    };
    // The scripts have to be parsed before the two mission lists are read. Over empty lists the
    // loops would find nothing missing and prove nothing.
    LevelScript::parseAllScripts();
    tokens(AppConst::m_missonDatas);
    tokens(AppConst::m_missonRelADatas);
    // Id -1 is the finish segment. It is asked for by itself, whether or not a script lists it.
    need(MainView::TunnelPathForToken(MissionData(-1)));
    for (int ind = 1; ind <= 51; ++ind) {
        need(MainView::BallPath(ind));
        need(MainView::ImpactPath(ind));
    }
    // The message is only evaluated when the check fails, and then the set holds at least one
    // path, so begin() is never dereferenced on an empty set.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}

TEST_F(RunSceneTest, ThePointerPathStartsTheLevelAndSteers) {
    MainView* v = startRun(2);
    ASSERT_NE(v, nullptr);
    // Time alone must not start a numbered level; only the press that follows does.
    frames(30);
    EXPECT_FALSE(gm->m_isGameStart);
    const zel::Vec2 centre = world->input().screen_size() * 0.5f;
    // One press does two jobs: it starts the level and also begins the drag, so the player can
    // steer without lifting the finger first.
    pointer(Type::Down, centre);
    EXPECT_TRUE(gm->m_isGameStart);
    EXPECT_FALSE(v->m_mainMenuView->active_self());
    EXPECT_TRUE(v->m_isMouseDown);
    // A move without any travel comes first, so the turn measured next can only come from the 100
    // units to the right: 35 degrees, or 0.35 for each unit.
    pointer(Type::Move, centre);
    pointer(Type::Move, centre + zel::Vec2{100, 0});
    EXPECT_NEAR(turn(*v), 35, 1e-3);
    pointer(Type::Up, centre + zel::Vec2{100, 0});
    EXPECT_FALSE(v->m_isMouseDown);
    // Were the drag still alive, the 200 further units would add 70 degrees and give 105. That is
    // still below 180, so turn() would show it.
    pointer(Type::Move, centre + zel::Vec2{300, 0});
    EXPECT_NEAR(turn(*v), 35, 1e-3);
}

TEST_F(RunSceneTest, LabelsAreLightWithADarkRimThatFadesWithThem) {
    MainView* v = startRun(2);
    ASSERT_NE(v, nullptr);
    // The weights add up to 1, so white gives 1 and black gives 0, and the limits 0.9 and 0.15 can
    // be read as shares of full brightness.
    auto luma = [](zel::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (zel::Text* label : {v->m_scoreTxt.get(), v->m_sliVal.get(), v->m_coinTxt.get(), v->m_misSLv.get()}) {
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->game_object()->name());
        EXPECT_GT(luma(label->get_color()), 0.9f);
        EXPECT_GT(label->outline_width, 0);
        EXPECT_LT(luma(label->draw_outline_color()), 0.15f);
        EXPECT_FLOAT_EQ(label->draw_outline_color().a, label->get_color().a);
    }
    zel::Text* percent = v->m_sliVal.get();
    // Only the alpha changes here, and the rim is given no colour of its own, so the rim's alpha
    // has to be derived from the label's.
    percent->set_color(percent->get_color().with_alpha(0.25f));
    EXPECT_FLOAT_EQ(percent->draw_outline_color().a, 0.25f) << "a fading label takes its rim with it";
}

TEST_F(RunSceneTest, ACrashOpensTheFailPanelOverTheTouchArea) {
    MainView* v = startRun(0);
    ASSERT_NE(v, nullptr);
    frames(10);
    // The run is ended directly instead of steering into a trap, so the result does not depend on
    // which segments come up.
    gm->endGame(false);
    frames(1);
    EXPECT_TRUE(v->m_faileView->active_self());
    ASSERT_NE(v->m_ballBreakObj.get(), nullptr);
    // A search from position 0 that returns 0 means the name starts with this text. Whatever
    // follows the prefix in the instance's name is allowed.
    EXPECT_EQ(v->m_ballBreakObj->name().rfind("Impact_Ball_01", 0), 0u) << v->m_ballBreakObj->name();
    auto* analytics = dynamic_cast<AnalyticsLog*>(&AdClients::Instance().Analytics());
    ASSERT_NE(analytics, nullptr);
    int gameOvers = 0;
    for (const std::string& line : analytics->Lines()) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is no
        // object. The check for an object must stay first, because value() throws on other types.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "Game_Over") {
            ++gameOvers;
            EXPECT_EQ(j["params"], nlohmann::json({{"Game_Over", "1"}}));
        }
    }
    // Counted over the whole log, so a crash that is reported twice fails just as one that is not
    // reported at all.
    EXPECT_EQ(gameOvers, 1);
    // A press on the panel's card belongs to the panel, not to the drag.
    const zel::Vec2 centre = world->input().screen_size() * 0.5f;
    pointer(Type::Down, centre);
    EXPECT_FALSE(v->m_isMouseDown);
    pointer(Type::Up, centre);
}

TEST_F(RunSceneTest, AnHourOfEndlessRunOnTheRealTrack) {
    MainView* v = startRun(0);
    ASSERT_NE(v, nullptr);
    // No pointer event is sent in this test, so nothing steers round the traps, and yet the run
    // must still be under way after the full hour.
    gm->m_isWudi = true;
    size_t widest = 0, peakObjects = 0, peakTweens = 0, lateObjects = 0, lateTweens = 0;
    const int total = static_cast<int>(3600 / kDt), half = total / 2;
    for (int f = 0; f < total; ++f) {
        world->frame(kDt);
        widest = std::max(widest, v->m_trapRoot->transform().child_count());
        // The track's width is measured in each frame, but the object and tween counts only in
        // every thirtieth, which keeps the long loop quick.
        if (f % 30) continue;
        const size_t objects = world->counts().objects, tweens = zel::tweens(*world).live_count();
        // The first sixth, ten minutes, is left out as warm-up. Minutes 10 to 30 give the peak
        // that the last half hour is compared with.
        if (f > total / 6 && f < half) {
            peakObjects = std::max(peakObjects, objects);
            peakTweens = std::max(peakTweens, tweens);
        } else if (f >= half) {
            lateObjects = std::max(lateObjects, objects);
            lateTweens = std::max(lateTweens, tweens);
        }
    }
    EXPECT_TRUE(gm->m_isGameStart);
    EXPECT_LE(widest, 10u);
    EXPECT_GT(gm->m_gamePoints, 1000);
    // The hour is long enough to go past the last rise, so an exact value can be expected: 62
    // rises of 3 put it 186 above the start.
    EXPECT_FLOAT_EQ(v->m_ballAni->m_duration, names::kStartSpeed + 3 * 62);  // the last rise from 199
    EXPECT_LT(v->m_ballBgObj->transform().local_position().z, static_cast<float>(v->m_tunnelStartNewZ));
    // The slack covers samples that fall at different moments of the track's cycle. A real leak
    // goes far beyond it: one object a second would add 1800 in the last half hour.
    EXPECT_LE(lateObjects, peakObjects + 40);
    EXPECT_LE(lateTweens, peakTweens + 4);
}

TEST_F(RunSceneTest, EveryPointTakenFloatsUpAsAPlusOneAndGoes) {
    ASSERT_NE(startRun(0), nullptr);
    zel::GameObject* hud = world->find(names::kHud);
    ASSERT_NE(hud, nullptr);
    // Counts the direct children of the interface with this name. Those already marked destroyed
    // are skipped, as they can still be in the list.
    auto floats = [&] {
        int n = 0;
        for (const auto& c : hud->children()) n += c->name() == "PointFloat" && !c->destroyed();
        return n;
    };
    EXPECT_EQ(floats(), 0);
    gm->addPoin(1);
    frames(1);
    ASSERT_EQ(floats(), 1);
    zel::Transform* t = hud->transform().find("PointFloat");
    EXPECT_EQ(t->find("Label")->game_object()->get_component<zel::Text>()->text(), "+1");
    // It starts above the ball, in the lower half of the screen.
    const zel::Vec2 at = t->game_object()->get_component<zel::RectTransform>()->screen_center();
    EXPECT_LT(at.y, world->input().screen_size().y / 2);
    gm->addPoin(1);
    frames(1);
    EXPECT_EQ(floats(), 2);
    // A third before the first has faded takes the oldest's place.
    gm->addPoin(2);
    frames(1);
    EXPECT_EQ(floats(), 2);
    // Long enough for the youngest float to end as well, so none may be left behind.
    frames(static_cast<int>(1.3f / kDt));
    EXPECT_EQ(floats(), 0);
}

// A gem taken in front of the ball: a sparkle and a gem appear on the
// interface, the gem lands on the counter, which bumps and settles; with
// reduced motion only the bump.
TEST_F(RunSceneTest, ATakenGemSparklesFliesToTheCounterAndBumpsIt) {
    for (const bool reduced : {false, true}) {
        // Set before the run starts, so the whole run sees the option. The second pass starts a
        // new run of its own.
        Options::SetReducedMotion(reduced);
        MainView* v = startRun(0);
        ASSERT_NE(v, nullptr);
        // The bump scales the counter as a whole, so it is read from the text's parent and not
        // from the text itself.
        zel::Transform* pill = v->m_coinTxt->transform().parent();
        const zel::Vec3 ahead = v->m_ballObjRoot->transform().position() + zel::Vec3(0, 0, 6);
        v->gemTaken(ahead);
        frames(1);
        // Both sides are booleans, so one line covers both passes: the gem must be there with full
        // motion and must be absent with reduced motion.
        EXPECT_EQ(world->find("GemFly") != nullptr, !reduced);
        EXPECT_EQ(world->find("GemSparkle") != nullptr, !reduced);
        float widest = pill->local_scale().x;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            // The peak has to be caught on the way, because by the end of the 60 frames the scale
            // is back at 1 and the bump could no longer be seen.
            widest = std::max(widest, pill->local_scale().x);
        }
        EXPECT_GT(widest, 1.1f) << "the counter bumps";
        EXPECT_FLOAT_EQ(pill->local_scale().x, 1.0f) << "and settles";
        EXPECT_EQ(world->find("GemFly"), nullptr) << "the gem is gone once it landed";
    }
}
