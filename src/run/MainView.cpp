/*
 * Runs one game on screen: builds the starting track, turns the rig by drag, keys or a replay's
 * recorded input, and keeps the track growing ahead of it. start() registers the component with
 * the game manager and lays the window before anything moves; endless mode then starts at once,
 * while a level waits for a touch or key. From there update() steers first and calls advance()
 * when the rig's z reaches m_tunnelStartNewZ. The manager's callbacks drive the rest: points,
 * gems, crash, revive and win. The RunTape is told of the start, turns, outcome and end, so its
 * calls must keep their place among the steps.
 */
#include "run/MainView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdControl.h"
#include "ads/IAdsManager.h"
#include "engine/ResourcesLoad.h"
#include "engine/util/UiSetters.h"
#include "platform/check.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene/camera.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/trail_renderer.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "progress/KeyBindings.h"
#include "progress/Options.h"
#include "run/AppConst.h"
#include "run/BallView.h"
#include "run/FailPanel.h"
#include "run/GameManager.h"
#include "run/MoveAnimation.h"
#include "run/SkinShow.h"
#include "run/GhostBall.h"
#include "run/replay/RunTape.h"
#include "engine/base/SceneManager.h"

namespace {

GameManager& gm() { return GameManager::Instance(); }

// Returned as a signed int so that callers can subtract one: an empty list gives -1, not a huge
// unsigned number.
int levelQueueLength() { return static_cast<int>(gm().missionDatas().size()); }

}  // namespace

// ---------------------------------------------------------------------------
// Life of the component

float MainView::TurnPerPixel() { return Options::DegreesPerPixel(Options::Sensitivity()); }

void MainView::start() {
    m_turnPerPixel = TurnPerPixel();
    GameManager& g = gm();
    g.m_MainView.reset(this);
    if (zel::GameObject* rig = m_ballBgObj.get()) m_ballAni.reset(rig->get_component<MoveAnimation>());
    ZEL_CHECK(m_ballAni, "MainView: the rig has no MoveAnimation; the ball cannot move");

    const UserInfo& user = g.user();
    // A "random" skin is drawn first, so a recorded run's track draws start
    // from the random source as the tape took it.
    const int tunnelInd = user.TunnelInd();
    // Read once and kept, so that the tape, the ball model and the trail colour below all use the
    // same ball.
    const int startBall = user.BallInd();
    RunTape& tape = RunTape::get();
    tape.run_started(*this, startBall, tunnelInd);

    // Segments 0 to 5 are plain, which gives the player a clear run-in; after that the even places
    // 6, 8, 10 and so on take script tokens. m_isTrap begins true, so the first advance() adds a
    // scripted segment.
    for (int i = 0; i < static_cast<int>(kWindowSize); ++i) {
        if (i < 5 || i % 2 == 1)
            addTunnel(1);
        else
            addMission();
    }
    changeTunnel(tunnelInd);
    // m_ballInd begins at 0, so for ball 0 this returns early and m_ballObj stays as the scene set
    // it.
    changeBallObj(startBall);

    // Game type 0 is the endless run; any other value is a level, which shows the overlay and the
    // progress bar.
    if (g.m_gameTp != 0) {
        if (zel::GameObject* finger = m_finger.get()) {
            auto& tw = zel::tweens(world());
            m_fingerSeq = tw.sequence(this)
                              .append(tw.move_local_x(finger->transform(), 200, 1).ease(zel::Ease::Linear))
                              .append(tw.move_local_x(finger->transform(), -200, 1).ease(zel::Ease::Linear))
                              .loops(-1);
        }
        setText(m_misSLv, std::to_string(g.m_gameTp));
        // The last level leads to no level: its bar ends at a star.
        const bool last = g.m_gameTp + 1 >= static_cast<int>(AppConst::kLevelScriptCount);
        // Script 0 is not a level of its own, so a table of 50 scripts would end at level 49: that
        // one gets the star, and level 48 shows 49.
        setText(m_misNLv, last ? std::string(kLastLevelMark) : std::to_string(g.m_gameTp + 1));
        setActive(m_scoreTxt, false);
        setActive(m_mainMenuView, true);
        setActive(m_misSlider, true);
        if (zel::Slider* s = m_misSlider.get()) s->set_value(0);
        const int len = levelQueueLength();
        setProgressText(len > 0 ? static_cast<double>(g.m_passMissionInd) / len : 0.0);
        if (IsSecondPalette(tunnelInd)) {
            if (zel::Text* t = m_sliVal.get()) t->set_color(zel::Color::white());
            if (zel::Text* t = m_scoreTxt.get()) t->set_color(zel::Color::white());
        }
    } else {
        // Endless mode has no overlay to wait on. The call comes after the window is built because
        // clickStartGame() counts its segments.
        clickStartGame();
        setActive(m_misSlider, false);
    }
    flushScore();
    pickTrapColor();

    const int ballInd = startBall;
    // The index is checked against the colour table from both sides, as a ball without an entry
    // there must keep the trail's own colour.
    if (zel::GameObject* trail = m_ballRunEf.get(); trail && ballInd >= 0 &&
                                                  static_cast<size_t>(ballInd) < AppConst::m_runEfColors.size()) {
        const zel::Color c = AppConst::m_runEfColors[static_cast<size_t>(ballInd)];
        if (auto* ps = trail->get_component<zel::ParticleSystem>()) ps->start_color = c;
        if (auto* tr = trail->get_component<zel::TrailRenderer>()) {
            tr->start_color = c;
            // The tail ends in the same colour at zero alpha, so it fades out without shifting
            // hue.
            tr->end_color = c.with_alpha(0);
        }
    }
    // The best endless run's ball rides beside this one; a replay shows its own run only.
    if (g.m_gameTp == 0 && !tape.playing() && tape.ghost_line() && GhostBall::Enabled())
        GhostBall::Create(*this, tape.ghost_line(), tape.ghost_ball());
}

void MainView::update() {
    // The tape's step follows even when steerAndAdvance() returned early, as it does while paused
    // or waiting for the start.
    steerAndAdvance();
    RunTape::get().after_run_update();
}

void MainView::steerAndAdvance() {
    if (zel::time().time_scale <= 0) {
        // A stopped clock is a paused run: nothing starts or turns, a drag
        // held through it starts afresh, and one let go of meanwhile ends.
        m_touchPos = {0, 0};
        if (!world().input().pointer_down()) m_isMouseDown = false;
        return;
    }
    // A replay turns the rig as the recorded hand did, whatever the pointer does.
    RunTape& tape = RunTape::get();
    const bool replaying = tape.playing();
    const replay::FrameInput recorded = replaying ? tape.input() : replay::FrameInput{};
    // While a level waits, only its start can happen here. A replay takes the start key from the
    // tape, never from the live keys.
    if (!gm().m_isGameStart) {
        // A desktop player without a pointer starts a level from the keys
        // or the stick, as the first touch would.
        if (startOverlayShown() && (replaying ? recorded.start_key : startKeyPressed())) {
            // Noted before the start itself, as onTouchEnter() does for a touch.
            tape.note_start_key();
            clickStartGame();
        }
        // Tested a second time so that the frame which starts the run goes on to steer in it.
        if (!gm().m_isGameStart) return;
    }
    zel::GameObject* rig = m_ballBgObj.get();
    float drag = recorded.drag;
    // Polled each frame while the pointer is held. dragDegrees() keeps the sample, so the same
    // movement is not turned again if onTouchMove() reports it too.
    if (!replaying && m_isMouseDown) {
        const zel::Vec2 p = world().input().pointer_position();
        drag = dragDegrees({p.x, p.y, 0});
    }
    if (rig && drag != 0) rig->transform().rotate(zel::Vec3{0, 0, drag}, zel::Space::Self);
    // Without a rig neither the tape nor the track moves on.
    if (!rig) return;
    const float keyTurn = replaying ? recorded.keys : keySteerDegrees(zel::time().delta_time);
    if (keyTurn != 0) rig->transform().rotate(zel::Vec3{0, 0, keyTurn}, zel::Space::Self);
    tape.note_turn(drag, keyTurn);
    // At most one segment is added a frame. If a long frame carries the rig past two marks, the
    // next frame adds the second.
    if (rig->transform().local_position().z >= static_cast<float>(m_tunnelStartNewZ)) advance();
}

int MainView::segmentsPassed() const {
    // m_tunnelStartNewZ starts at 45 and grows by one length per advance(), so the quotient is the
    // number of advances: three of them give 3. A change to the starting 45 in the header must be
    // made here too.
    return std::max(0, (m_tunnelStartNewZ - 45) / kTunnelLength);
}

void MainView::on_disable() {
    if (GameManager::Exists()) gm().OnPause();
}

void MainView::on_destroy() {
    RunTape::get().run_ended(*this);
    // Cleared only while the manager still points here, so that a newer run screen which has
    // already registered is not wiped out by the old one going away.
    if (GameManager::Exists() && gm().m_MainView.get() == this) gm().m_MainView.reset();
}

// ---------------------------------------------------------------------------
// Start and steering

void MainView::clickStartGame() {
    gm().startGame(gm().m_gameTp);
    // Counted from the window alone: n segments give n - 1 lengths. The window must therefore be
    // complete before this runs.
    m_tunnelStartZ = kTunnelLength * static_cast<int32_t>(m_tunnels.size()) - kTunnelLength;
    if (MoveAnimation* mover = m_ballAni.get()) mover->m_isStart = true;
    setActive(m_mainMenuView, false);
    // The hint lives on the overlay, which never shows again.
    m_fingerSeq.kill();
}

bool MainView::startOverlayShown() const {
    zel::GameObject* overlay = m_mainMenuView.get();
    return overlay && overlay->active_self();
}

bool MainView::startKeyPressed() const {
    const zel::Input& in = world().input();
    for (zel::Key k : {zel::Key::Space, zel::Key::Enter, zel::Key::PadA})
        if (in.key_pressed(k)) return true;
    if (KeyBindings::Pressed(in, KeyBindings::Action::SteerLeft) ||
        KeyBindings::Pressed(in, KeyBindings::Action::SteerRight))
        return true;
    // The stick has to be pushed at least halfway, so a slight drift does not start the level.
    return std::abs(in.axis()) >= 0.5f;
}

void MainView::onTouchEnter() {
    // A touch during a replay does not start the level, but it is still tracked as held below.
    if (startOverlayShown() && !RunTape::get().playing()) {
        RunTape::get().note(replay::Event::StartTouch);
        clickStartGame();
    }
    m_isMouseDown = true;
    // Back to "no sample yet": the next sample only sets the base point, so the rig does not jump
    // by the distance from an earlier touch.
    m_touchPos = {0, 0};
}

void MainView::onTouchMove(const zel::Vec3& pos) {
    if (!gm().m_isGameStart) return;
    const float turn = dragDegrees(pos);
    if (zel::GameObject* rig = m_ballBgObj.get(); rig && turn != 0)
        rig->transform().rotate(zel::Vec3{0, 0, turn}, zel::Space::Self);
}

// Turns the distance since the last sample into degrees. At 0.35 degrees per pixel, a move from x
// 100 to x 110 gives 3.5. The position (0, 0) doubles as the mark for no sample, so a real sample
// there makes the next one a fresh base.
float MainView::dragDegrees(const zel::Vec3& pos) {
    if (m_touchPos == zel::Vec2{0, 0}) {
        m_touchPos = {pos.x, pos.y};
        return 0;
    }
    const float dx = pos.x - m_touchPos.x;
    // Stored on every sample, so slow drags are dropped rather than summed.
    m_touchPos = {pos.x, pos.y};
    // A move of exactly one pixel counts; 0.6 pixels a frame never turns the rig, however long it
    // lasts.
    if (dx > -1 && dx < 1) return 0;
    return m_turnPerPixel * dx;
}

void MainView::onTouchExit() {
    if (!gm().m_isGameStart) return;
    m_isMouseDown = false;
    m_touchPos = {0, 0};
}

// Scaled by dt, so the turn per second does not depend on the frame rate. At 0.35 degrees per
// pixel a full push gives 0.35 * 420 = 147 degrees a second, or 2.45 in a frame of 1/60 s. Left
// and right held together cancel out.
float MainView::keySteerDegrees(float dt) const {
    const zel::Input& in = world().input();
    float axis = 0;
    if (KeyBindings::Held(in, KeyBindings::Action::SteerRight)) axis += 1;
    if (KeyBindings::Held(in, KeyBindings::Action::SteerLeft)) axis -= 1;
    // A host may also feed the keys into the axis; the clamp keeps that from doubling.
    axis = zel::clampf(axis + in.axis(), -1, 1);
    return m_turnPerPixel * kKeyDragPixelsPerSecond * axis * dt;
}

// ---------------------------------------------------------------------------
// Track builder

void MainView::addTunnel(int tp) { appendTunnel(TrackWindow::MakeSegment(tp)); }

void MainView::addTunnel(const MissionData& data) { appendTunnel(TrackWindow::MakeSegment(data)); }

void MainView::addMission() { addTunnel(gm().getMissionData()); }

void MainView::appendTunnel(zel::GameObject* obj) {
    TrackWindow::Append(m_tunnels, m_trapRoot ? &m_trapRoot->transform() : nullptr, m_tunnelStartZ, obj);
}

// Moves the mark one length on and adds one segment, scripted and plain in turn. Speed rises after
// 10 advances, then after 11 more, then 12 more, so at the 10th, 21st and 33rd.
void MainView::advance() {
    m_tunnelStartNewZ += kTunnelLength;
    if (m_isTrap) {
        m_isTrap = false;
        addMission();
    } else {
        m_isTrap = true;
        addTunnel(1);
    }
    ++m_skipTrap;
    TrackWindow::RevealTrap(m_tunnels);
    if (m_skipTrap >= m_skipTrapMax) {
        m_skipTrap = 0;
        ++m_skipTrapMax;
        // The limit is tested before the step, so a value of exactly 200 still goes to 203 and
        // then stays. The count and its target go on growing after that.
        if (MoveAnimation* mover = m_ballAni.get(); mover && mover->m_duration <= kSpeedRaiseLimit)
            mover->m_duration += kSpeedStep;
    }
}

void MainView::changeTunnel(int ind) { SkinShow::TubeBackground(ind, "MainView"); }

void MainView::flushTunnel() { TrackWindow::Reflush(m_tunnels); }

// A level ignores this call and keeps the colour that start() picked.
void MainView::randColor() {
    if (gm().m_gameTp == 0) pickTrapColor();
}

// m_trapColor is a reference to TrapPalette::current, so this changes the shared colour that
// segments read, not a copy held here.
void MainView::pickTrapColor() { m_trapColor = PickTrapColor(gm().user().TunnelInd(), zel::random().value()); }

// ---------------------------------------------------------------------------
// Ball

void MainView::changeBallObj(int ind) {
    if (ind == m_ballInd) return;
    m_ballInd = ind;
    SkinShow::DropBall(m_ballObj);

    const std::string path = BallPath(ind);
    zel::GameObject* model = nullptr;
    if (auto prefab = ResourcesLoad::Load<PrefabAsset>(path)) model = prefab->Instantiate(nullptr);
    if (!model) {
        zel::check_failed("MainView: ball '" + path + "' could not be made");
        return;
    }
    SkinShow::PlaceBall(model, m_ballObjRoot.get(), ind);

    // The collider and the body go on the first child, while m_ballObj holds the root, so hiding
    // the root takes the trigger away with the model.
    zel::GameObject* body = model;
    if (model->transform().child_count() > 0)
        body = model->transform().child(0)->game_object();
    else
        zel::log::warning("MainView: ball '" + path + "' has no child; its root takes the trigger");
    body->add_component<BallView>();
    // Ball models are built so that the default sphere (radius 0.5 about the
    // child's origin) is the visible ball once the model is scaled.
    body->add_component<zel::SphereCollider>();
    // Kinematic, because the rig carries the ball; gravity and collisions must not push it off its
    // place.
    body->add_component<zel::Rigidbody>()->is_kinematic = true;
    m_ballObj.reset(model);
}

// ---------------------------------------------------------------------------
// What the game manager calls

void MainView::wudi(float tims) {
    gm().m_isWudi = true;
    // A second call restarts the time instead of being cut short by the first: 3 seconds asked for
    // at 0 and again at 1 end at 4, not at 3.
    cancel_invoke("wudiEnd");
    invoke("wudiEnd", tims, [this] { wudiEnd(); });
}

void MainView::wudiEnd() { gm().m_isWudi = false; }

void MainView::reStartGame() {
    if (MoveAnimation* mover = m_ballAni.get()) mover->m_isStart = true;
    setActive(m_mainMenuView, false);
    setActive(m_faileView, false);
    setActive(m_ballObj, true);
    setActive(m_ballRunEf, true);
    if (zel::GameObject* shatter = m_ballBreakObj.get()) {
        shatter->transform().set_parent(nullptr, false);
        zel::destroy(shatter);
    }
    m_ballBreakObj.reset();
    // A finger lifted while the run was stopped sent its release to nobody:
    // without this the rig would follow a pointer that is no longer held.
    if (!world().input().pointer_down()) m_isMouseDown = false;
    m_touchPos = {0, 0};
    // Comes after the ball is shown again, since the blink works on m_ballObj and would otherwise
    // be racing its return.
    saveEf();
}

// Blinks the ball 11 times at 0.2 seconds each, 2.2 seconds in all. Each round ends with show, so
// a blink that runs to its end leaves the ball visible. It changes the looks only; wudi() sets the
// flag and its time.
void MainView::saveEf() {
    m_blinkSeq.kill();
    zel::GameObject* model = m_ballObj.get();
    if (!model) return;
    zel::Ref<zel::GameObject> ref(model);
    auto hide = [ref] { setActive(ref, false); };
    auto show = [ref] { setActive(ref, true); };
    zel::Sequence seq = zel::tweens(world()).sequence(this);
    for (int i = 0; i < 11; ++i)
        seq.append_callback(hide).append_interval(0.1f).append_callback(show).append_interval(0.1f);
    m_blinkSeq = seq;
}

// Stops the rig in both cases. A win leaves the ball on screen and goes home after 3 seconds; a
// crash opens the fail panel and swaps the ball and its trail for the shatter effect, which
// reStartGame() undoes.
void MainView::endGame(bool isWin) {
    if (MoveAnimation* mover = m_ballAni.get()) mover->m_isStart = false;
    if (isWin) {
        RunTape::get().note_won();
        // Dropping a waiting call first means a repeated win still leads home once, 3 seconds
        // after the latest.
        cancel_invoke("backHome");
        invoke("backHome", 3.0f, [this] { backHome(); });
        AdControl::Instance().ShowAd("3", [] {}, [] {});
        return;
    }
    RunTape::get().note_crash();
    // A crash in the last fifth of a revive's blink must not show the ball
    // again over its own shatter.
    m_blinkSeq.kill();
    if (zel::GameObject* panel = m_faileView.get()) {
        panel->set_active(true);
        if (auto* fail = panel->get_component<FailPanel>()) fail->show();
    }
    setActive(m_ballObj, false);

    if (zel::GameObject* old = m_ballBreakObj.get()) zel::destroy(old);
    m_ballBreakObj.reset();
    const std::string path = ImpactPath(m_ballInd);
    zel::GameObject* shatter = nullptr;
    if (auto prefab = ResourcesLoad::Load<PrefabAsset>(path)) shatter = prefab->Instantiate(nullptr);
    if (shatter) {
        zel::GameObject* root = m_ballObjRoot.get();
        // Made a sibling of the ball's root and given its local position, so the pieces appear
        // where the ball was, at their own scale of 1 and not the one set on the root.
        shatter->transform().set_parent(root ? root->transform().parent() : nullptr, false);
        shatter->transform().set_local_scale({1, 1, 1});
        shatter->transform().set_local_position(root ? root->transform().local_position() : zel::Vec3{0});
        m_ballBreakObj.reset(shatter);
    } else {
        zel::check_failed("MainView: shatter effect '" + path + "' could not be made");
    }
    setActive(m_ballRunEf, false);
    if (IAdsManager* ads = IAdsManager::instance.get()) {
        ads->logEvent("Game_Over", {{"Game_Over", "1"}});
        ads->PlayVideoAd();
    }
}

void MainView::backHome() { SceneManager::Instance().LoadSceneAsync("MainMenuView"); }

namespace {

// The gem counter's pill grows and settles back.
void bump(zel::Transform& t) {
    auto& tw = zel::tweens();
    // A gem that lands while the pill is still swollen starts again from scale 1, so quick pickups
    // cannot make it grow step by step.
    tw.kill(t.game_object());
    t.set_local_scale(zel::Vec3(1));
    tw.sequence(t.game_object())
        .append(tw.scale(t, 1.25f, 0.08f).ease(zel::Ease::OutQuad))
        .append(tw.scale(t, 1.0f, 0.14f).ease(zel::Ease::OutQuad));
}

zel::Image* flyer(const char* name, zel::Transform* parent, const char* sprite, zel::Vec2 at, float size) {
    auto* obj = zel::GameObject::create(name, parent);
    zel::RectTransform* rt = zel::ensure_rect_transform(obj);
    // Anchored to the parent's centre, so the position passed in is an offset from that centre.
    rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->size_delta = {size, size};
    rt->set_anchored_position(at);
    auto* image = obj->add_component<zel::Image>();
    image->set_sprite(ResourcesLoad::Load<zel::Sprite>(sprite));
    // Otherwise the picture would catch touches meant for the controls beneath it.
    image->raycast_target = false;
    return image;
}

}  // namespace

// Carries the gem from its place in the world to the counter by way of screen points, then points
// local to the canvas. Whatever stops that path, such as no camera or reduced motion, falls back
// to the bump alone; without a counter nothing happens.
void MainView::gemTaken(const zel::Vec3& at) {
    zel::Text* coin = m_coinTxt.get();
    if (!coin) return;
    zel::Transform* pill = coin->transform().parent() ? coin->transform().parent() : &coin->transform();
    zel::Canvas* canvas = coin->rect_transform()->root_canvas();
    zel::Camera* cam = zel::Camera::main();
    if (Options::ReducedMotion() || !canvas || !cam) {
        bump(*pill);
        return;
    }
    zel::RectTransform* area = zel::ensure_rect_transform(canvas->game_object());
    const zel::Vec3 screen = cam->world_to_screen_point(at, world().input().screen_size());
    const auto from = area->screen_to_local(zel::Vec2(screen.x, screen.y));
    const auto to = area->screen_to_local(coin->rect_transform()->screen_center());
    // A depth of zero or less means the gem is not in front of the camera, where its projected
    // point would be meaningless.
    if (screen.z <= 0 || !from || !to) {
        bump(*pill);
        return;
    }
    // Local points are from the area's pivot; the flyers sit by its centre.
    const zel::Vec2 centre = (zel::Vec2(0.5f) - area->pivot) * area->rect().size();
    // With the pivot at a corner (0, 0) and an area of 1000 by 600 the centre is (500, 300), so
    // the local point (700, 300) becomes (200, 0).
    const zel::Vec2 a = *from - centre, b = *to - centre;
    auto& tw = zel::tweens(world());
    zel::Image* spark = flyer("GemSparkle", &canvas->transform(), kSparkleSprite, a, 60);
    tw.scale(spark->transform(), 2.2f, 0.3f).ease(zel::Ease::OutQuad);
    zel::Ref<zel::GameObject> sparkObj(spark->game_object());
    tw.fade(*spark, 0, 0.3f).on_complete([sparkObj] {
        if (zel::GameObject* o = sparkObj.get()) zel::destroy(o);
    });
    zel::Image* gem = flyer("GemFly", &canvas->transform(), kGemSprite, a, 56);
    zel::Ref<zel::RectTransform> place(gem->rect_transform());
    zel::Ref<zel::GameObject> gemObj(gem->game_object());
    zel::Ref<zel::GameObject> pillRef(pill->game_object());
    // The tween runs a share from 0 to 1 and places the gem on the straight line from a to b. The
    // easing makes it gather speed: at half the time it has gone a quarter of the way. The
    // callbacks hold Refs because the objects may be destroyed before the flight ends.
    tw.from_to(gem->game_object(), 0, 1, kGemFlySeconds,
               [place, a, b](float k) {
                   if (zel::RectTransform* r = place.get()) r->set_anchored_position(a + (b - a) * k);
               })
        .ease(zel::Ease::InQuad)
        .on_complete([gemObj, pillRef] {
            if (zel::GameObject* o = gemObj.get()) zel::destroy(o);
            if (zel::GameObject* p = pillRef.get()) bump(p->transform());
        });
}

// Mind the names: the gem counter shows m_gameScore, while flushPoint() writes m_gamePoints to
// m_scoreTxt.
void MainView::flushScore() { setText(m_coinTxt, std::to_string(gm().m_gameScore)); }

// Beyond refreshing the text, each call in a level counts one more segment as passed, so an extra
// call just to redraw would push the progress ahead.
void MainView::flushPoint() {
    GameManager& g = gm();
    setText(m_scoreTxt, std::to_string(g.m_gamePoints));
    if (g.m_gameTp <= 0) return;
    g.m_passMissionInd += 1;
    // One less than the list's length, as the finish closes a level's list: 11 entries make 10
    // steps, so 5 passed is 50%. A list of one entry or none shows a full bar instead of dividing
    // by zero.
    const int divisor = levelQueueLength() - 1;
    const double p = divisor > 0 ? std::min(1.0, static_cast<double>(g.m_passMissionInd) / divisor) : 1.0;
    setProgressText(p);
    if (zel::Slider* s = m_misSlider.get()) {
        // The earlier slide is stopped first so that two never pull at the bar; the new one sets
        // out from wherever it stood.
        m_sliderTween.kill();
        zel::Ref<zel::Slider> ref(s);
        m_sliderTween = zel::tweens(world()).to(
            s, [ref] { return ref ? ref->value() : 0.0f; }, [ref](float v) { if (ref) ref->set_value(v); },
            static_cast<float>(p), 0.1f);
    }
}

void MainView::setProgressText(double fraction) {
    // Rounded down, so 0.999 shows 99% and 100% appears only when the fraction reaches 1.
    setText(m_sliVal, std::to_string(static_cast<int>(std::floor(fraction * 100.0))) + "%");
}
