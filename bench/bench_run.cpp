// A headless endless run played by the bot, as `zelvrin --headless --play
// endless --autoplay` runs it: how many game seconds one core simulates per
// wall second. The counter game_s_per_s is that figure; the goal is 1000.
//
// Each iteration plays ten minutes of game time at 60 frames a second from a
// fresh app over an empty data folder (the run speeds up, crashes, is revived
// through the fail panel, ends at the wheel or at home and starts again).
// The app's start (the content the first run builds) is left out of the
// time; BM_EndlessRunFromStart keeps it in.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/App.h"
#include "run/GameManager.h"

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("zelvrin-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

constexpr int kFps = 60;
constexpr double kGameSeconds = 600;

// The bot plays on from the menu with a new run, so that all ten minutes
// are spent running.
void keep_playing(app::App& a) {
    app::BotOptions bo;
    bo.replay = true;
    a.use_bot(bo);
}

app::Options endless_bot(const ScratchFolder& dir, uint64_t seed) {
    app::Options o;
    o.headless = true;
    o.play = 0;
    o.autoplay = true;
    o.data_dir = dir.str();
    o.seed = seed;
    return o;
}

void report(benchmark::State& state, double game_seconds, const app::App& a, long points) {
    state.counters["game_s_per_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["points"] = static_cast<double>(points);
    state.counters["top_speed"] = a.run_record().speed;
}

void BM_EndlessRun(benchmark::State& state) {
    double simulated = 0;
    long points = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ScratchFolder dir;
        auto a = std::make_unique<app::App>(endless_bot(dir, seed++));
        if (!a->start()) {
            state.SkipWithError("the app did not start");
            break;
        }
        keep_playing(*a);
        a->frame(1.0f / kFps);  // the scene is built at the end of the first frame
        state.ResumeTiming();
        const int frames = static_cast<int>(kGameSeconds * kFps);
        for (int f = 1; f < frames; ++f) a->frame(1.0f / kFps);
        simulated += kGameSeconds;
        state.PauseTiming();
        points = GameManager::Instance().m_gamePoints;
        report(state, simulated, *a, points);
        a->shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EndlessRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_EndlessRunFromStart(benchmark::State& state) {
    double simulated = 0;
    uint64_t seed = 100;
    for (auto _ : state) {
        ScratchFolder dir;
        app::App a(endless_bot(dir, seed++));
        if (!a.start()) {
            state.SkipWithError("the app did not start");
            break;
        }
        keep_playing(a);
        const int frames = static_cast<int>(kGameSeconds * kFps);
        for (int f = 0; f < frames; ++f) a.frame(1.0f / kFps);
        simulated += kGameSeconds;
        report(state, simulated, a, GameManager::Instance().m_gamePoints);
        a.shutdown();
    }
}
BENCHMARK(BM_EndlessRunFromStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
