// A headless endless run played by the bot, as `zelvrin --headless --play
// endless --autoplay` runs it: how many game seconds one core simulates per
// wall second. The counter game_s_per_s is that figure; the goal is 1000.
//
// Each iteration plays ten minutes of game time at 60 frames a second from a
// fresh app over an empty data folder: the run speeds up, crashes, is revived
// through the fail panel, ends at the wheel or at home, and the bot starts
// another from the menu, so all ten minutes are spent running.
//
// BM_EndlessRunCold comes first and runs once: it pays what the first run of
// a process builds (the run music, the panels' pictures, the bot's trap
// grids). BM_EndlessRun then measures runs after that, without the app's
// start-up, which is what a long headless session sees.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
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
constexpr float kDt = 1.0f / kFps;
constexpr int kFrames = 600 * kFps;

std::unique_ptr<app::App> endless_bot(const ScratchFolder& dir, uint64_t seed) {
    app::Options o;
    o.headless = true;
    o.play = 0;
    o.autoplay = true;
    o.data_dir = dir.str();
    o.seed = seed;
    auto a = std::make_unique<app::App>(o);
    if (!a->start()) return nullptr;
    app::BotOptions bo;
    bo.replay = true;
    a->use_bot(bo);
    return a;
}

void count(benchmark::State& state, double game_seconds, app::App& a) {
    state.counters["game_s_per_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["games"] = a.bot()->stats().games;
    state.counters["top_speed"] = a.run_record().speed;
}

void BM_EndlessRunCold(benchmark::State& state) {
    for (auto _ : state) {
        ScratchFolder dir;
        auto a = endless_bot(dir, 1);
        if (!a) {
            state.SkipWithError("the app did not start");
            break;
        }
        for (int f = 0; f < kFrames; ++f) a->frame(kDt);
        count(state, kFrames * static_cast<double>(kDt), *a);
        a->shutdown();
    }
}
BENCHMARK(BM_EndlessRunCold)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_EndlessRun(benchmark::State& state) {
    double simulated = 0;
    uint64_t seed = 2;
    for (auto _ : state) {
        state.PauseTiming();
        ScratchFolder dir;
        auto a = endless_bot(dir, seed++);
        if (!a) {
            state.SkipWithError("the app did not start");
            break;
        }
        a->frame(kDt);  // builds the run scene
        state.ResumeTiming();
        for (int f = 1; f < kFrames; ++f) a->frame(kDt);
        state.PauseTiming();
        simulated += (kFrames - 1) * static_cast<double>(kDt);
        count(state, simulated, *a);
        a->shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EndlessRun)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
