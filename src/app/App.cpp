#include "app/App.h"

#include "app/HeadlessActivity.h"

#include <cmath>
#include <random>
#include <iostream>

#include "ads/AdsSetup.h"
#include "app/ScenarioRunner.h"
#include "app/HostLog.h"
#include "app/StopSignals.h"
#include "app/version.h"
#include "content/Content.h"
#include "engine/EventsMgr.h"
#include "engine/TimeTaskManager.h"
#include "progress/AchieveManager.h"
#include "progress/SaveDataManager.h"
#include "progress/UserInfo.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/MoveAnimation.h"
#include "run/replay/RunTape.h"
#include "screens/widgets/SaveNoticeView.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui/ui_system.h"
#include "engine/base/Singleton.h"
#include "screens/settings/LanguageSetting.h"
#include "engine/text/Texts.h"

namespace app {

App::App(Options options) : options_(std::move(options)) {}

App::~App() { shutdown(); }

bool App::start() {
    use_data_dir(options_);
    std::error_code ec;
    std::filesystem::create_directories(zel::data_dir(), ec);
    if (ec) {
        zel::log::error("The data folder " + zel::data_dir().string() + " cannot be created: " + ec.message());
        return false;
    }
    lock_ = zel::FolderLock::acquire(zel::data_dir());
    if (lock_->busy()) {
        zel::log::error(zel::already_running_message(*lock_, zel::data_dir()));
        lock_.reset();
        return false;
    }
    if (lock_->state() == zel::FolderLock::State::Unavailable)
        zel::log::warning("The data folder cannot be locked (" + lock_->why() +
                          "); another game started on it would not be refused");
    // A replay reads and writes nothing of the player's: its profile lives
    // in memory and goes with it.
    zel::install_prefs(replay_ ? zel::Prefs() : zel::Prefs(zel::data_dir()));
    if (options_.language)
        text::SetCurrent(text::FromCode(*options_.language).value_or(text::Lang::En));
    else if (options_.system_locales)
        LanguageSetting::ApplyAtStart(*options_.system_locales);
    else
        LanguageSetting::ApplyAtStart(options_.headless ? std::vector<std::string>{}
                                                        : LanguageSetting::EnvironmentLocales());
    RegisterContent();
    world_ = std::make_unique<zel::World>();
    if (replay_) {
        // The run's own draws come from the tape.
    } else if (options_.seed) {
        world_->random().reseed(*options_.seed);
    } else if (!options_.headless && !options_.validate_levels && !options_.screenshot) {
        // A player's launches differ (trap colours, chunks, the wheel); tests,
        // the bot and scripted shots keep the fixed default unless seeded.
        world_->random().reseed(std::random_device{}());
    }
    // The frame's systems in a fixed order: interface input first, then
    // triggers and tweens.
    zel::UiSystem::install(*world_);
    zel::physics(*world_);
    zel::tweens(*world_);
    RunTape::install(*world_);
    switch (replay_ ? AdsMode::Offline : effective_ads_mode(options_)) {
        case AdsMode::Offline: ::SetAdsMode(::AdsMode::Offline); break;
        case AdsMode::Instant: ::SetAdsMode(::AdsMode::Instant); break;
        case AdsMode::Local: ::SetAdsMode(::AdsMode::Local); break;
    }
    if (options_.seed) SetAdsSeed(*options_.seed);
    if (!replay_) OpenAnalyticsLog(zel::data_dir());
    // The orchestrator lives from the first scene on, for the life of the app.
    CreateAdsManager();
    SaveNoticeView::Create();
    // --play skips the boot, which would otherwise set this.
    AchieveManager::CountWatchedAds();
    // Random skin picks draw from the world's source, so a seeded run repeats.
    UserInfo::SetRandomSource(&world_->random());
    started_ = true;
    if (replay_) {
        start_replay();
        return world_->pending_scene() == "MainView";
    }
    store_ = std::make_unique<ReplayStore>(zel::data_dir() / "replays");
    store_->load_best(kVersion);
    auto showGhost = [this] {
        const auto& best = store_->best();
        RunTape::get().set_ghost(best ? best->line : nullptr, best ? best->ball : 1);
    };
    showGhost();
    RunTape::get().record(kVersion, [this, showGhost](replay::Replay&& r) {
        if (store_->keep(r)) ++replays_written_;
        showGhost();
    });
    if (options_.autoplay) {
        // Without --play the bot starts from the menu, run after run.
        BotOptions bot;
        bot.replay = !options_.play;
        bot_ = std::make_unique<Bot>(bot);
    }
    if (options_.play) {
        // Straight into a game, as the menu or the level list would start it.
        GameManager::Instance().initGame(*options_.play);
        return world_->pending_scene() == "MainView";
    }
    if (options_.test_start_at_menu) {
        // What the loading screen starts for the rest of the session, then
        // the menu it would open.
        TimeTaskManager::Instance();
        return world_->load_scene(kMenuScene);
    }
    return world_->load_scene(kLoadScene);
}

void App::start_replay() {
    const replay::Start& s = replay_->start;
    // The profile as the run read it: the skins it drew, the numbers its
    // panels show and book against.
    GameManager::Instance();  // reads the (empty, in-memory) store first
    RunTape::GiveProfile(s, SaveDataManager::Instance().getUserInfo());
    RunTape::get().play(*replay_, dispatch_replay_note);
    GameManager::Instance().initGame(s.game_tp);
}

Bot& App::use_bot(const BotOptions& options) {
    bot_ = std::make_unique<Bot>(options);
    return *bot_;
}

void App::frame(float dt) {
    if (bot_) bot_->before_frame(*world_, dt);
    world_->frame(dt);
    ++frames_;
    watch_run();
}

void App::watch_run() {
    if (!GameManager::Exists()) return;
    GameManager& g = GameManager::Instance();
    auto* view = dynamic_cast<MainView*>(g.m_MainView.get());
    if (!view) return;
    RunRecord& r = record_;
    if (watched_.get() != view) {
        watched_.reset(view);
        r = RunRecord{};
        r.game_tp = g.m_gameTp;
    }
    const double now = world_->clock().time;
    r.last_time = now;
    r.segments = std::max(0, (view->m_tunnelStartNewZ - 45) / MainView::kTunnelLength);
    if (const MoveAnimation* mover = view->m_ballAni.get()) r.speed = std::max(r.speed, mover->m_duration);
    if (g.m_isGameStart) {
        if (!r.started) r.start_time = now;
        r.started = r.running = true;
        r.ended = false;
        r.end_time = -1;
    } else if (r.running) {
        r.running = false;
        r.ended = true;
        r.end_time = now;
        // A lost run opens the fail panel in the same call that ends it.
        const zel::GameObject* fail = view->m_faileView.get();
        r.won = g.m_gameTp > 0 && !(fail && fail->active_in_hierarchy());
    }
}

void App::save_progress() {
    if (GameManager::Exists()) GameManager::Instance().OnPause();
    // The run up now, as far as it went, in case the game is never back.
    if (store_)
        if (auto r = RunTape::get().snapshot(); r && store_->keep(*r)) ++replays_written_;
}

void App::stopped_by(int sig) {
    stop_signal_ = sig;
    zel::log::info(std::string("stopping: ") + StopSignals::name(sig) + " asked the game to end");
}

void App::shutdown() {
    if (!started_) return;
    started_ = false;
    // A run still up is kept as far as it went.
    RunTape::get().closing();
    world_->shutdown();
    RunTape::get().off();
    // The switch-off saves have just run; this is the session's last word.
    progress_saved_ = !(SaveDataManager::Exists() && SaveDataManager::Instance().unsaved());
    watched_.reset();
    UserInfo::SetRandomSource(nullptr);
    Util::SingletonRegistry::resetAll();
    EventsMgr::ResetForTests();
    world_.reset();
    lock_.reset();
}

nlohmann::ordered_json App::report() const {
    nlohmann::ordered_json r;
    r["scene"] = world_ ? world_->scene_name() : "";
    r["frames"] = frames_;
    r["seconds"] = world_ ? std::round(world_->clock().time * 1000.0) / 1000.0 : 0.0;
    if (GameManager::Exists()) {
        GameManager& g = GameManager::Instance();
        r["gameTp"] = g.m_gameTp;
        r["won"] = record_.won;
        r["points"] = g.m_gamePoints;
        r["gems"] = g.m_gameScore;
        r["revives"] = g.m_restartCount;
        r["segments"] = record_.segments;
        r["speed"] = record_.speed;
        r["gold"] = g.m_UserInfo ? g.user().Gold : 0;
    }
    if (stop_signal_) r["signal"] = StopSignals::name(stop_signal_);
    if (bot_) r["bot"] = bot_->stats_json();
    if (GameManager::Exists() && SaveDataManager::Exists())
        r["profile"] = SaveDataManager::toSaveText(SaveDataManager::Instance().m_Data);
    return r;
}

std::optional<scenario::Scenario> load_script(const Options& options) {
    if (!options.script) return std::nullopt;
    scenario::ParseResult parsed = scenario::load(*options.script);
    if (!parsed.scenario) {
        scenario::print_errors(parsed, std::cerr);
        return std::nullopt;
    }
    return std::move(parsed.scenario);
}

std::filesystem::path use_data_dir(const Options& options) {
    zel::set_data_dir(options.data_dir ? std::optional<std::filesystem::path>(*options.data_dir) : std::nullopt);
    return zel::data_dir();
}

std::shared_ptr<zel::FolderLock> lock_data_dir(const std::filesystem::path& dir) {
    auto lock = zel::FolderLock::acquire(dir);
    if (!lock->busy()) return lock;
    std::cerr << "zelvrin: " << zel::already_running_message(*lock, dir) << "\n";
    return nullptr;
}

int run_headless(const Options& options, const scenario::Scenario* script) {
    const auto dir = use_data_dir(options);
    const auto lock = lock_data_dir(dir);
    if (!lock) return kExitRunning;
    HostLog log(dir, options.verbose);
    if (options.validate_levels) return validate_levels(options);
    const StopSignals stop;
    App app(options);
    if (!app.start()) return 1;
    auto activity = std::make_shared<HeadlessActivity>();
    SetHostActivity(activity);
    // After each frame, as the window host does: the quit question goes on
    // screen, and a yes ends the run; so does a signal that ends the game.
    auto afterFrame = [&] {
        if (const int sig = StopSignals::requested()) {
            app.stopped_by(sig);
            return false;
        }
        activity->put_question();
        return !activity->quit_requested();
    };
    if (script) {
        // No window, so no pictures: shots are skipped with a note.
        ScenarioHost host;
        host.shot_dir = options.shot_dir;
        ScenarioRunner runner(*script, std::move(host), options.fps);
        const float dt = 1.0f / static_cast<float>(options.fps);
        while (runner.before_frame(app)) {
            app.frame(dt);
            if (!afterFrame()) {
                runner.game_quit();
                break;
            }
        }
        SetHostActivity(nullptr);
        return finish_session(app, &runner);
    }
    // Nothing is drawn and no scenario reads the screen: what only the
    // picture needs is left undone.
    app.world().set_watched(false);
    const double seconds = options.seconds_given ? options.seconds : 10.0;
    const auto frames = static_cast<uint64_t>(std::llround(seconds * options.fps));
    const float dt = 1.0f / static_cast<float>(options.fps);
    for (uint64_t i = 0; i < frames; ++i) {
        app.frame(dt);
        if (!afterFrame()) break;
    }
    SetHostActivity(nullptr);
    return finish_session(app, nullptr);
}

int finish_session(App& app, const ScenarioRunner* runner) {
    const bool failed = runner && !runner->passed();
    nlohmann::ordered_json report;
    if (!failed) report = app.report();
    app.shutdown();
    if (failed) return runner->exit_code();
    if (runner) report["script"] = runner->summary();
    report["saved"] = app.progress_saved();
    std::cout << report.dump() << std::endl;
    return app.progress_saved() ? 0 : kExitUnsaved;
}

}  // namespace app
