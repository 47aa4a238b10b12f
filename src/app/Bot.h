#pragma once
// The bot: a player that uses nothing but the pointer. Before each frame the
// host hands it the world as the last frame left it, and it queues the
// pointer events a person's hand would make during the next one:
//
// - In the run it holds a press on the touch area and drags sideways, never
//   faster than a person drags, to steer the ball past the traps it reads
//   ahead (the trap volumes of the revealed segments, their rotators, the
//   physics step timeline; see BotPlanner.h). It lets go and takes hold
//   again nearer the middle when the drag nears the edge of the screen.
// - A level waiting for its first touch gets that touch.
// - After a crash in the endless run it presses the fail panel's revive
//   button while there is one, then takes the prize wheel (spin, double,
//   home) or goes home, whichever pays more on average.
// - On the menu, when told to replay, it presses the start button (closing
//   whatever page or dialog lies over it first, see BotMenu.h): after the
//   boot and after each endless run, not after a level.
//
//   app::Bot bot;
//   for (;;) { bot.before_frame(world, dt); world.frame(dt); }
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotPlanner.h"
#include "platform/math.h"
#include "platform/object.h"

namespace zel {
class World;
class Collider;
class GameObject;
}  // namespace zel
class MainView;

namespace app {

struct BotOptions {
    enum class AfterRun {
        Best,   // home when the run's gems beat what the wheel pays on average, else the wheel
        Wheel,  // spin, double, home
        Home,   // straight home, paying the run's gems
    };
    AfterRun after_run = AfterRun::Best;
    // Revives to take through the fail panel in one endless run (the panel
    // offers four).
    int revives = 4;
    // False: the hand holds the touch area but never drags, as a player who
    // only watches; the ball meets whatever lies at its angle.
    bool steer = true;
    // On the menu (after the boot or an endless run): start an endless run
    // with the menu's start button.
    bool replay = false;
    // The fastest a person drags, pixels per second.
    float drag_pixels_per_second = 1500;
    // Seconds between seeing a panel and pressing its button.
    float reaction_seconds = 0.4f;
    // Seconds to look ahead at most.
    float look_ahead_seconds = 2.5f;
};

class Bot {
public:
    explicit Bot(BotOptions options = {});
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Reads the world and queues the pointer events of the next frame,
    // which lasts dt seconds.
    void before_frame(zel::World& w, float dt);

    struct Stats {
        int games = 0;       // runs the bot has played (started or taken over)
        int crashes = 0;
        int revives = 0;     // revive buttons pressed whose revive went through
        int wheel_spins = 0;
        int regrips = 0;     // times the hand let go and took hold again
        long plans = 0;
        long infeasible_plans = 0;
        long tight_plans = 0;
        int grids_built = 0;
    };
    [[nodiscard]] Stats stats() const;
    [[nodiscard]] nlohmann::ordered_json stats_json() const;
    [[nodiscard]] const BotOptions& options() const { return options_; }
    // Takes effect from the next frame.
    void set_options(const BotOptions& options) { options_ = options; }

    // The trap grids are shared by every bot of the process, one per trap
    // shape; the cache starts over when it has grown past its limit. Bots
    // run on the main thread only: the cache has no lock.
    static void trim_grid_cache();

private:
    struct Part;
    struct Segment;
    struct Hand;

    void run_scene(zel::World& w, MainView& view, float dt);
    void menu_scene(zel::World& w);
    void steer(zel::World& w, MainView& view, float dt);
    void after_crash(zel::World& w, MainView& view);
    void on_wheel(zel::World& w, zel::GameObject* wheel);
    bool level_start(zel::World& w, MainView& view);

    // Track reading.
    void scan_track(zel::World& w, MainView& view, const zel::Mat4& to_track);
    bool refresh_parts(MainView& view, const zel::Mat4& to_track, double now);
    bool plan_now(zel::World& w, MainView& view, float dt);

    // The hand.
    bool press_touch_area(zel::World& w);
    void release(zel::World& w);
    void drag_by(zel::World& w, int pixels);
    bool tap(zel::World& w, const zel::GameObject* widget);

    BotOptions options_;
    std::unique_ptr<Hand> hand_;
    bot::Planner planner_;
    bot::Plan plan_;
    bool have_plan_ = false;
    uint64_t plan_step_ = 0;    // the step the plan was made at
    uint64_t step_ = 0;

    // The run being played.
    zel::Ref<MainView> view_;
    std::map<const zel::GameObject*, std::unique_ptr<Segment>> segments_;
    std::vector<bot::PlanPart> plan_parts_;
    std::vector<Part*> moving_parts_;  // parts of the plan whose rotators run
    int last_advance_z_ = -1;
    float rig_to_ball_ = -90;  // the ball's angle minus the rig's turn, degrees
    float path_radius_ = 3.5f;
    float ball_radius_ = 0.5f;
    bool was_running_ = false;
    bool was_invincible_ = false;
    double invincible_until_ = -1;  // game time a revive's invincibility ends, at the latest
    bool crash_seen_ = false;
    double seen_at_ = -1;  // game time the panel or state in hand was first seen
    int revive_tries_ = 0;
    int revives_this_run_ = 0;
    bool revive_asked_ = false;
    double asked_at_ = -1;
    int wheel_stage_ = 0;
    bool went_home_ = false;
    int last_game_tp_ = -1;
    double menu_seen_at_ = -1;
    std::string menu_waiting_for_;  // logged once per reason
    uint64_t no_turn_until_step_ = 0;  // the hand has just taken hold: drags count from this step on

    Stats stats_;
};

}  // namespace app
