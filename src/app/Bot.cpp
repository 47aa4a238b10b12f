#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "content/panels/Panels.h"
#include "content/scenes/RunSceneNames.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"
#include "screens/FailView.h"
#include "screens/WinView.h"

namespace app {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;
constexpr const char* kMenuScene = "MainMenuView";
// The wheel pays 166.875 gems a spin on average and the double pays it again.
constexpr int kWheelAverageWithDouble = 334;
// Beyond the ball's own radius: half a grid cell's diagonal (0.06) and half
// a degree of the traps' turn rounded to whole degrees (0.03), then what the
// plan keeps clear on top when it can.
constexpr float kGridSlack = 0.09f;
constexpr float kPlanMargin = 0.06f;
constexpr float kGridDz = 0.1f;
// Let go and take hold again nearer the middle when the hand is this far off
// centre and has nothing to do for a moment.
constexpr float kRegripOffCentre = 0.125f;  // of the screen width
constexpr float kEdgeMargin = 4;            // pixels the hand keeps from the screen's edge

float wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

float angle_deg(float x, float y) { return std::atan2(y, x) / kDeg; }

float max_axis(const zel::Mat4& m) {
    return std::max({glm::length(zel::Vec3(m[0])), glm::length(zel::Vec3(m[1])), glm::length(zel::Vec3(m[2]))});
}

bool shown(const zel::GameObject* o) { return o && o->active_in_hierarchy(); }
template <class T>
bool shown(const zel::Ref<T>& r) {
    const T* c = r.get();
    if constexpr (std::is_base_of_v<zel::GameObject, T>)
        return shown(static_cast<const zel::GameObject*>(c));
    else
        return c && c->is_active_and_enabled();
}

zel::GameObject* find_named(zel::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (auto& child : root->children())
        if (zel::GameObject* hit = find_named(child.get(), name)) return hit;
    return nullptr;
}

// The rig's turn about its z axis, degrees; the steering turns it about
// nothing else.
float rig_turn(const zel::GameObject& rig) {
    const zel::Quat& q = rig.transform().local_rotation();
    return 2.0f * std::atan2(q.z, q.w) / kDeg;
}

// Grids of trap meshes, shared by every bot of the process and keyed by
// the mesh's own triangles: every new app builds its content anew, with the
// same shapes.
struct GridKey {
    uint64_t shape;
    size_t triangles;
    int scale, radius, path;
    auto operator<=>(const GridKey&) const = default;
};
constexpr size_t kGridCacheLimit = 512;
std::map<GridKey, std::shared_ptr<const bot::TrapGrid>>& grid_cache() {
    static std::map<GridKey, std::shared_ptr<const bot::TrapGrid>> cache;
    return cache;
}
uint64_t shape_hash(const zel::TriangleMesh& mesh) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the corner coordinates
    for (const zel::Triangle& t : mesh.triangles())
        for (const zel::Vec3* v : {&t.a, &t.b, &t.c})
            for (int i = 0; i < 3; ++i) {
                uint32_t bits;
                std::memcpy(&bits, &(*v)[i], sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
    return h;
}
int quantize(float v) { return static_cast<int>(std::lround(v * 1000.0f)); }

// A trap volume's placement on the track: turned about the tube's axis,
// moved along it and scaled evenly, and nothing else.
struct Placement {
    bool regular = false;
    float angle = 0;  // degrees
    float z = 0;
    float scale = 1;
};
Placement placement_of(const zel::Mat4& t) {
    Placement p;
    const zel::Vec3 c0(t[0]), c1(t[1]), c2(t[2]);
    const float s = glm::length(c0);
    if (s < 1e-6f) return p;
    const float tol = 1e-3f * s;
    p.regular = std::fabs(glm::length(c1) - s) < tol && std::fabs(glm::length(c2) - s) < tol &&
                std::fabs(c2.x) < tol && std::fabs(c2.y) < tol && std::fabs(c0.z) < tol && std::fabs(c1.z) < tol &&
                std::fabs(glm::dot(c0, c1)) < tol * s && std::fabs(t[3].x) < 1e-3f && std::fabs(t[3].y) < 1e-3f &&
                glm::dot(glm::cross(c0, c1), c2) > 0;
    p.angle = angle_deg(c0.x, c0.y);
    p.z = t[3].z;
    p.scale = s;
    return p;
}

// The grids of one trap volume, for each test radius: from the cache when
// the volume is a mesh placed the regular way, else built for it alone.
// Returns how many grids were built.
int build_grids(zel::Collider& c, const zel::Mat4& to_grid, const Placement& pl, float path_radius,
                const std::array<float, 2>& radii, std::shared_ptr<const bot::TrapGrid> (&out)[2]) {
    if (auto* mc = dynamic_cast<zel::MeshCollider*>(&c)) {
        if (!mc->mesh) return 0;
        const std::vector<float> r(radii.begin(), radii.end());
        if (!pl.regular) {
            auto grids = bot::TrapGrid::from_mesh(*mc->mesh, to_grid, path_radius, r, kGridDz);
            for (size_t k = 0; k < 2; ++k) out[k] = grids[k];
            return 2;
        }
        int built = 0;
        const uint64_t shape = shape_hash(*mc->mesh);
        std::shared_ptr<const bot::TrapGrid>* slots[2];
        for (size_t k = 0; k < 2; ++k)
            slots[k] = &grid_cache()[GridKey{shape, mc->mesh->triangles().size(), quantize(pl.scale),
                                             quantize(radii[k]), quantize(path_radius)}];
        if (!*slots[0] || !*slots[1]) {
            auto grids = bot::TrapGrid::from_mesh(*mc->mesh, to_grid, path_radius, r, kGridDz);
            for (size_t k = 0; k < 2; ++k) *slots[k] = grids[k];
            built = 2;
        }
        for (size_t k = 0; k < 2; ++k) out[k] = *slots[k];
        return built;
    }
    for (size_t k = 0; k < 2; ++k) {
        const bot::GridShape shape{path_radius, radii[k], kGridDz};
        if (auto* bc = dynamic_cast<zel::BoxCollider*>(&c)) {
            zel::Obb box;
            box.center = zel::Vec3(to_grid * zel::Vec4(bc->center, 1.0f));
            for (int a = 0; a < 3; ++a) {
                const zel::Vec3 col(to_grid[a]);
                const float len = glm::length(col);
                zel::Vec3 unit(0);
                unit[a] = 1;
                box.axis[a] = len > 1e-6f ? col / len : unit;
                box.half[a] = std::fabs(bc->size[a]) * 0.5f * len;
            }
            out[k] = bot::TrapGrid::from_box(box, shape);
        } else if (auto* sc = dynamic_cast<zel::SphereCollider*>(&c)) {
            out[k] = bot::TrapGrid::from_sphere(zel::Vec3(to_grid * zel::Vec4(sc->center, 1.0f)),
                                                std::fabs(sc->radius) * max_axis(to_grid), shape);
        }
    }
    return out[0] ? 2 : 0;
}

}  // namespace

struct Bot::Part {
    zel::Ref<zel::Collider> collider;
    std::shared_ptr<const bot::TrapGrid> grids[2];  // in the turning frame
    bool built = false;
    bool regular = true;
    bot::TurnForecast turn;
    // Once the volume has stopped turning: its grids turned to where it
    // stands, and its place on the track.
    std::shared_ptr<const bot::TrapGrid> settled[2];
    float settled_z = 0;
};

struct Bot::Segment {
    zel::Ref<zel::GameObject> root;
    std::vector<std::unique_ptr<Part>> parts;
    std::vector<zel::Ref<zel::Collider>> gems;
    bool revealed = false;
};

struct Bot::Hand {
    bool down = false;
    zel::Vec2 pos{0, 0};
    bool tap_up = false;  // a tap's release goes out at the next step
    zel::Vec2 tap_pos{0, 0};
};

Bot::Bot(BotOptions options) : options_(options), hand_(std::make_unique<Hand>()) { trim_grid_cache(); }

Bot::~Bot() = default;

void Bot::trim_grid_cache() {
    if (grid_cache().size() > kGridCacheLimit) grid_cache().clear();
}

Bot::Stats Bot::stats() const {
    Stats s = stats_;
    s.plans = planner_.stats().plans;
    s.infeasible_plans = planner_.stats().infeasible;
    s.tight_plans = planner_.stats().tight;
    return s;
}

nlohmann::ordered_json Bot::stats_json() const {
    const Stats s = stats();
    nlohmann::ordered_json j;
    j["games"] = s.games;
    j["crashes"] = s.crashes;
    j["revives"] = s.revives;
    j["wheelSpins"] = s.wheel_spins;
    j["regrips"] = s.regrips;
    j["plans"] = s.plans;
    j["infeasiblePlans"] = s.infeasible_plans;
    j["tightPlans"] = s.tight_plans;
    j["gridsBuilt"] = s.grids_built;
    return j;
}

// ---------------------------------------------------------------------------
// The frame

void Bot::before_frame(zel::World& w, float dt) {
    ++step_;
    if (hand_->tap_up) {
        zel::push_pointer_up(w.input(), hand_->tap_pos);
        hand_->tap_up = false;
        hand_->down = false;
        return;
    }
    if (!w.pending_scene().empty()) return;
    const std::string& scene = w.scene_name();
    if (scene == run_scene_names::kScene) {
        MainView* view =
            GameManager::Exists() ? dynamic_cast<MainView*>(GameManager::Instance().m_MainView.get()) : nullptr;
        if (view) run_scene(w, *view, dt);
    } else if (scene == kMenuScene) {
        menu_scene(w);
    }
}

void Bot::run_scene(zel::World& w, MainView& view, float dt) {
    GameManager& g = GameManager::Instance();
    if (view_.get() != &view) {
        view_.reset(&view);
        segments_.clear();
        have_plan_ = false;
        was_running_ = false;
        was_invincible_ = false;
        invincible_until_ = -1;
        crash_seen_ = false;
        seen_at_ = -1;
        revive_tries_ = 0;
        revives_this_run_ = 0;
        revive_asked_ = false;
        wheel_stage_ = 0;
        went_home_ = false;
        last_advance_z_ = -1;
        menu_seen_at_ = -1;
        last_game_tp_ = g.m_gameTp;
        ++stats_.games;
        // Whatever the hand held belonged to the scene before: let go first.
        if (hand_->down) {
            release(w);
            return;
        }
    }
    if (zel::GameObject* wheel = view.m_winView.get(); shown(wheel)) {
        was_running_ = false;
        on_wheel(w, wheel);
        return;
    }
    if (shown(view.m_faileView) && !g.m_isGameStart) {
        was_running_ = false;
        after_crash(w, view);
        return;
    }
    if (g.m_isGameStart) {
        if (!was_running_) {
            was_running_ = true;
            have_plan_ = false;
            if (crash_seen_) {
                ++stats_.revives;
                ++revives_this_run_;
            }
            crash_seen_ = false;
            seen_at_ = -1;
            revive_tries_ = 0;
            revive_asked_ = false;
        }
        steer(w, view, dt);
        return;
    }
    was_running_ = false;
    if (level_start(w, view)) return;
    // Won: the run screen goes home by itself.
    if (hand_->down) release(w);
}

bool Bot::level_start(zel::World& w, MainView& view) {
    if (!shown(view.m_mainMenuView)) return false;
    const double now = w.clock().time;
    if (seen_at_ < 0) seen_at_ = now;
    if (now - seen_at_ >= options_.reaction_seconds && !hand_->down) {
        // The press starts the level and is the start of the drag.
        if (press_touch_area(w)) no_turn_until_step_ = step_ + 1;
        seen_at_ = -1;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Panels

void Bot::after_crash(zel::World& w, MainView& view) {
    GameManager& g = GameManager::Instance();
    const double now = w.clock().time;
    if (!crash_seen_) {
        crash_seen_ = true;
        ++stats_.crashes;
        seen_at_ = now;
        revive_asked_ = false;
        have_plan_ = false;
    }
    if (hand_->down) {
        release(w);
        return;
    }
    if (now - seen_at_ < options_.reaction_seconds || went_home_) return;
    zel::GameObject* panel = view.m_faileView.get();
    FailView* fail = panel ? panel->get_component<FailView>() : nullptr;
    if (!fail) return;
    if (g.m_gameTp == 0 && shown(fail->m_saveBtn) && revive_tries_ < 3 && revives_this_run_ < options_.revives) {
        // The video completes a frame or so later; press again only when
        // nothing came of the last press.
        if (!revive_asked_ || now - asked_at_ > 1.5) {
            if (zel::Button* b = fail->m_saveBtn.get(); tap(w, b->game_object())) {
                revive_asked_ = true;
                asked_at_ = now;
                ++revive_tries_;
            }
        }
        return;
    }
    bool home = g.m_gameTp != 0 || options_.after_run == BotOptions::AfterRun::Home;
    if (options_.after_run == BotOptions::AfterRun::Best && g.m_gameTp == 0)
        home = g.m_gameScore >= kWheelAverageWithDouble;
    zel::GameObject* entry = find_named(panel, panel_names::kZhuanPanBtn);
    if (!home && !shown(entry)) home = true;
    if (home) {
        if (zel::Button* b = fail->m_backBtn.get(); b && tap(w, b->game_object())) went_home_ = true;
    } else {
        tap(w, entry);
        wheel_stage_ = 0;
        seen_at_ = now;
    }
}

void Bot::on_wheel(zel::World& w, zel::GameObject* wheel) {
    const double now = w.clock().time;
    if (hand_->down) {
        release(w);
        return;
    }
    WinView* view = wheel->get_component<WinView>();
    if (!view) return;
    if (seen_at_ < 0) seen_at_ = now;
    if (now - seen_at_ < options_.reaction_seconds) return;
    switch (wheel_stage_) {
        case 0:
            if (zel::Button* spin = view->m_zhuanBtn.get(); spin && shown(spin->game_object()) &&
                                                           tap(w, spin->game_object())) {
                ++stats_.wheel_spins;
                wheel_stage_ = 1;
            }
            break;
        case 1:
            if (!view->m_isAddEnd) return;
            if (zel::Button* dbl = view->m_dblBtn.get(); dbl && shown(dbl->game_object())) tap(w, dbl->game_object());
            wheel_stage_ = 2;
            seen_at_ = now;
            break;
        case 2:
            // The doubled count-up runs for 25 steps of 0.03 s.
            if (now - seen_at_ < 1.0) return;
            if (tap(w, find_named(wheel, panel_names::kHomeBtn))) {
                wheel_stage_ = 3;
                seen_at_ = now;
            }
            break;
        default:
            // Still here: the press went astray; try again.
            if (now - seen_at_ > 2.0) wheel_stage_ = 2;
            break;
    }
}

// ---------------------------------------------------------------------------
// Steering

void Bot::steer(zel::World& w, MainView& view, float dt) {
    GameManager& g = GameManager::Instance();
    const double now = w.clock().time;
    if (!hand_->down) {
        if (press_touch_area(w)) no_turn_until_step_ = step_ + 1;
        have_plan_ = false;
        return;
    }
    if (g.m_isWudi && !was_invincible_) {
        // The revive's timer started in the frame that made the ball
        // invincible, which is the one just gone at the latest.
        invincible_until_ = now + 2.0 - dt;
        have_plan_ = false;
    }
    if (!g.m_isWudi) invincible_until_ = -1;
    was_invincible_ = g.m_isWudi;

    zel::GameObject* rig = view.m_ballBgObj.get();
    if (!rig) return;
    const float ball = rig_turn(*rig) + rig_to_ball_;

    bool replan = !have_plan_;
    if (view.m_tunnelStartNewZ != last_advance_z_) {
        // An advance reveals the traps of one segment; a plain one changes
        // nothing ahead.
        last_advance_z_ = view.m_tunnelStartNewZ;
        if (view.m_tunnels.size() > MainView::kRevealIndex) {
            const zel::GameObject* seg = view.m_tunnels[MainView::kRevealIndex].get();
            if (seg && seg->get_component_in_children<zel::Collider>() != nullptr) replan = true;
        }
    }
    const int idx = static_cast<int>(step_ - plan_step_) + 1;
    if (have_plan_) {
        // Plan again halfway, so that the look-ahead keeps its reach.
        if (idx > plan_.frames / 2) replan = true;
        if (!plan_.feasible) replan = true;
        if (idx >= 2 && step_ > no_turn_until_step_ + 1) {
            const float expected = static_cast<float>(plan_.target_at(idx - 1));
            if (std::fabs(wrap180(expected - ball)) > 0.75f) replan = true;
        }
        // A rotator that started or ended makes its forecast out of date.
        for (Part* part : moving_parts_)
            if (part->turn.observe()) replan = true;
    }
    if (replan) {
        have_plan_ = plan_now(w, view, dt);
        if (!have_plan_) return;
    }
    const int frame = static_cast<int>(step_ - plan_step_) + 1;
    const int target = plan_.target_at(frame);
    const float now_ball = rig_turn(*rig) + rig_to_ball_;
    if (target < 0) return;

    if (!options_.steer) return;
    const int reach = static_cast<int>(std::floor(options_.drag_pixels_per_second * dt));
    int px = static_cast<int>(std::lround(wrap180(static_cast<float>(target) - now_ball) / MainView::kTurnPerPixel));
    px = std::clamp(px, -reach, reach);
    if (step_ < no_turn_until_step_) px = 0;

    // A hand far off centre with nothing to do for a moment lets go, to take
    // hold again in the middle.
    const float width = w.input().screen_size().x;
    const float off = std::fabs(hand_->pos.x - width * 0.5f);
    if (px == 0 && off > width * kRegripOffCentre) {
        bool idle = true;
        for (int f = frame; f < frame + 4 && idle; ++f)
            idle = std::abs(bot::bin_delta(plan_.target_at(f), target)) == 0;
        if (idle) {
            ++stats_.regrips;
            release(w);
            have_plan_ = false;
            return;
        }
    }
    if (px != 0) drag_by(w, px);
}

bool Bot::plan_now(zel::World& w, MainView& view, float dt) {
    zel::GameObject* rig = view.m_ballBgObj.get();
    zel::GameObject* track = view.m_trapRoot.get();
    zel::GameObject* model = view.m_ballObj.get();
    MoveAnimation* mover = view.m_ballAni.get();
    if (!rig || !track || !model || !mover) return false;
    auto* sphere = model->get_component_in_children<zel::SphereCollider>(true);
    if (!sphere) return false;

    const zel::Mat4 to_track = glm::inverse(track->transform().world_matrix());
    const zel::Mat4 ball_m = to_track * sphere->transform().world_matrix();
    const zel::Vec3 ball = zel::Vec3(ball_m * zel::Vec4(sphere->center, 1.0f));
    const float ball_angle = angle_deg(ball.x, ball.y);
    rig_to_ball_ = wrap180(ball_angle - rig_turn(*rig));
    path_radius_ = std::sqrt(ball.x * ball.x + ball.y * ball.y);
    ball_radius_ = std::fabs(sphere->radius) * max_axis(ball_m);

    scan_track(w, view);
    const double now = w.clock().time;
    refresh_parts(view, to_track, now);

    bot::PlanRequest req;
    req.ball_angle = ball_angle;
    req.ball_z = ball.z;
    req.rig_z = rig->transform().local_position().z;
    req.accumulator = std::max(0.0, w.clock().time - w.clock().fixed_time);
    req.dt = dt;
    req.fixed_step = zel::Time::kFixedStep;
    req.speed = mover->m_duration;
    req.next_advance_z = static_cast<float>(view.m_tunnelStartNewZ);
    req.skip = view.m_skipTrap;
    req.skip_max = view.m_skipTrapMax;
    req.speed_step = MainView::kSpeedStep;
    req.speed_limit = MainView::kSpeedRaiseLimit;
    req.advance_length = static_cast<float>(MainView::kTunnelLength);
    req.turn_bins = static_cast<int>(
        std::floor(MainView::kTurnPerPixel * std::floor(options_.drag_pixels_per_second * dt)));
    if (step_ < no_turn_until_step_) req.first_turn_frame = 1 + static_cast<int>(no_turn_until_step_ - step_);
    if (invincible_until_ > now)
        req.first_checked_frame = 2 + static_cast<int>(std::floor((invincible_until_ - now) / dt));

    // Look as far as the farthest trap seen, within the look-ahead.
    float reach_z = ball.z;
    for (const bot::PlanPart& p : plan_parts_)
        for (const bot::TrapGrid* gr : p.grids)
            if (gr && !gr->empty()) reach_z = std::max(reach_z, p.z_origin + gr->z_end());
    // The nearest gem ahead.
    float gem_z = 1e30f;
    for (auto& [root, seg] : segments_)
        for (auto& gem : seg->gems) {
            zel::Collider* c = gem.get();
            if (!c || !c->participates()) continue;
            const zel::Vec3 at = zel::Vec3(to_track * c->transform().world_matrix() * zel::Vec4(0, 0, 0, 1));
            if (at.z < ball.z + 1.0f || at.z > gem_z) continue;
            gem_z = at.z;
            req.gem_angle = angle_deg(at.x, at.y);
            req.gem_z = at.z;
        }
    if (req.gem_angle) reach_z = std::max(reach_z, req.gem_z + 1.0f);
    const float speed = std::max(1.0f, mover->m_duration);
    const int max_frames = std::max(8, static_cast<int>(options_.look_ahead_seconds / dt));
    if (plan_parts_.empty() && !req.gem_angle) {
        // Nothing ahead: hold the angle until the next reveal.
        plan_ = bot::Plan{};
        plan_.feasible = true;
        plan_.frames = max_frames;
        plan_.target.assign(static_cast<size_t>(max_frames), bot::wrap_bin(static_cast<int>(std::lround(ball_angle))));
        plan_step_ = step_;
        return true;
    }
    const int needed = static_cast<int>(std::ceil((reach_z + 1.0f - ball.z) / speed / dt)) + 3;
    req.frames = std::clamp(needed, 8, max_frames);

    plan_ = planner_.plan(req, plan_parts_);
    plan_step_ = step_;
    return true;
}

void Bot::scan_track(zel::World&, MainView& view) {
    for (auto it = segments_.begin(); it != segments_.end();)
        it = it->second->root ? std::next(it) : segments_.erase(it);
    for (const auto& ref : view.m_tunnels) {
        zel::GameObject* root = ref.get();
        if (!root || segments_.count(root)) continue;
        auto seg = std::make_unique<Segment>();
        seg->root.reset(root);
        for (zel::Collider* c : root->get_components_in_children<zel::Collider>(true)) {
            if (c->tag() == "Trap") {
                auto part = std::make_unique<Part>();
                part->collider.reset(c);
                seg->parts.push_back(std::move(part));
            }
        }
        segments_[root] = std::move(seg);
    }
}

// Builds the grids of a volume the first time it takes part, from its shape
// and its placement then.
bool Bot::refresh_parts(MainView& view, const zel::Mat4& to_track, double) {
    plan_parts_.clear();
    moving_parts_.clear();
    const float safe = ball_radius_ + kGridSlack + kPlanMargin, bare = ball_radius_ + kGridSlack;
    for (auto& [root, seg] : segments_) {
        bool any = false;
        for (auto& part : seg->parts) {
            zel::Collider* c = part->collider.get();
            if (!c || !c->participates()) continue;
            any = true;
            const zel::Mat4 t = part->settled[0] ? zel::Mat4(1.0f) : to_track * c->transform().world_matrix();
            const Placement pl = part->settled[0] ? Placement{} : placement_of(t);
            if (!part->built) {
                part->built = true;
                part->regular = pl.regular;
                const zel::Mat4 to_grid = pl.regular ? glm::scale(zel::Mat4(1.0f), zel::Vec3(pl.scale)) : t;
                stats_.grids_built += build_grids(*c, to_grid, pl, path_radius_, {safe, bare}, part->grids);
                if (pl.regular) part->turn.attach(c->game_object(), root);
                part->turn.observe();
            }
            if (!part->grids[0]) continue;
            bot::PlanPart pp;
            if (part->settled[0]) {
                pp.grids[0] = part->settled[0].get();
                pp.grids[1] = part->settled[1].get();
                pp.z_origin = part->settled_z;
            } else if (part->regular && part->turn.moving()) {
                pp.grids[0] = part->grids[0].get();
                pp.grids[1] = part->grids[1].get();
                pp.z_origin = pl.z;
                pp.angle = pl.angle;
                pp.turn = &part->turn;
                moving_parts_.push_back(part.get());
            } else {
                // Still from now on: turn the grids once to where it stands.
                const int bins = part->regular ? static_cast<int>(std::lround(pl.angle)) : 0;
                for (int k = 0; k < 2; ++k)
                    if (part->grids[k]) part->settled[k] = part->grids[k]->turned(bins);
                part->settled_z = part->regular ? pl.z : 0.0f;
                pp.grids[0] = part->settled[0].get();
                pp.grids[1] = part->settled[1].get();
                pp.z_origin = part->settled_z;
            }
            if (pp.z_origin + pp.grids[0]->z_end() < view.m_ballBgObj->transform().local_position().z - 2.0f) continue;
            plan_parts_.push_back(pp);
        }
        if (any && !seg->revealed) {
            // The reveal places the segment's gem, if it gets one.
            seg->revealed = true;
            if (zel::GameObject* r = seg->root.get())
                for (zel::Collider* c : r->get_components_in_children<zel::Collider>(true))
                    if (c->tag() == "Score") seg->gems.emplace_back(c);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// The hand

bool Bot::press_touch_area(zel::World& w) {
    const zel::Vec2 screen = w.input().screen_size();
    const zel::Vec2 tries[] = {{0.5f, 0.35f}, {0.5f, 0.5f}, {0.3f, 0.35f}, {0.7f, 0.35f}, {0.5f, 0.2f}};
    for (const zel::Vec2& t : tries) {
        const zel::Vec2 p{std::round(screen.x * t.x), std::round(screen.y * t.y)};
        zel::Graphic* hit = zel::UiSystem::raycast(w, p);
        if (!hit || hit->game_object()->name() != run_scene_names::kTouchArea) continue;
        zel::push_pointer_down(w.input(), p);
        hand_->down = true;
        hand_->pos = p;
        return true;
    }
    zel::log::warning("bot: no free spot of the touch area to press");
    return false;
}

void Bot::release(zel::World& w) {
    zel::push_pointer_up(w.input(), hand_->pos);
    hand_->down = false;
}

void Bot::drag_by(zel::World& w, int pixels) {
    const float width = w.input().screen_size().x;
    const float x = std::clamp(hand_->pos.x + static_cast<float>(pixels), kEdgeMargin, width - 1 - kEdgeMargin);
    if (x == hand_->pos.x) {
        // At the edge with a turn still to make: let go now and take hold
        // again in the middle.
        ++stats_.regrips;
        release(w);
        have_plan_ = false;
        return;
    }
    hand_->pos.x = x;
    zel::push_pointer_move(w.input(), hand_->pos);
}

bool Bot::tap(zel::World& w, const zel::GameObject* widget) {
    if (!shown(widget)) return false;
    auto c = zel::widget_center(widget);
    if (!c) return false;
    const zel::Vec2 p{std::round(c->x), std::round(c->y)};
    zel::push_pointer_down(w.input(), p);
    hand_->down = true;
    hand_->tap_up = true;
    hand_->tap_pos = p;
    return true;
}

}  // namespace app
