// zelvrin --validate-levels: every shipped level played by the bot.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <unistd.h>

#include "app/App.h"
#include "platform/log.h"
#include "run/GameManager.h"

namespace app {
namespace {

constexpr int kLevels = 50;
// No level takes a minute and a half at the speeds it runs at; a game that
// is still going after this long is stuck and counts as lost.
constexpr double kGiveUpSeconds = 600;

struct LevelResult {
    bool started = false;
    bool won = false;
    int points = 0;
    double seconds = 0;
    float top_speed = 0;
    std::string note;
};

// A data folder of its own for each level, so every level starts from the
// profile a new player has, and nothing of the player's own is touched.
std::filesystem::path fresh_folder(int level) {
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = base / ("zelvrin-levels-" + std::to_string(::getpid()) + "-" + std::to_string(level) + "-" +
                           std::to_string(attempt));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return {};
}

LevelResult play_level(const Options& base, int level) {
    LevelResult out;
    const auto dir = fresh_folder(level);
    if (dir.empty()) {
        out.note = "no data folder";
        return out;
    }
    Options o = base;
    o.validate_levels = false;
    o.headless = true;
    o.play = level;
    o.autoplay = true;
    o.data_dir = dir.string();
    // The same seed for the same level, unless one was given.
    o.seed = base.seed ? *base.seed + static_cast<uint64_t>(level) : static_cast<uint64_t>(level);
    {
        App a(o);
        if (!a.start()) {
            out.note = "did not start";
        } else {
            a.world().set_watched(false);
            const float dt = 1.0f / static_cast<float>(o.fps);
            const auto limit = static_cast<uint64_t>(kGiveUpSeconds * o.fps);
            for (uint64_t f = 0; f < limit && !a.run_record().ended; ++f) a.frame(dt);
            const RunRecord& r = a.run_record();
            out.started = r.started;
            out.won = r.won;
            out.seconds = r.seconds();
            out.top_speed = r.speed;
            out.points = GameManager::Exists() ? GameManager::Instance().m_gamePoints : 0;
            if (!r.ended) out.note = r.started ? "still running" : "never started";
        }
        a.shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return out;
}

}  // namespace

int validate_levels(const Options& options) {
    const auto wall0 = std::chrono::steady_clock::now();
    int won = 0;
    double game_seconds = 0;
    for (int level = 1; level <= kLevels; ++level) {
        const LevelResult r = play_level(options, level);
        won += r.won;
        game_seconds += r.seconds;
        char line[160];
        std::snprintf(line, sizeof line, "level %2d: %-4s %3d points %7.2f s  top speed %5.1f", level,
                      r.won ? "won" : "lost", r.points, r.seconds, static_cast<double>(r.top_speed));
        std::cout << line;
        if (!r.note.empty()) std::cout << "  (" << r.note << ")";
        std::cout << std::endl;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    char summary[160];
    std::snprintf(summary, sizeof summary, "%d of %d levels won; %.1f game seconds in %.2f s", won, kLevels,
                  game_seconds, wall);
    std::cout << summary << std::endl;
    return won == kLevels ? 0 : 1;
}

}  // namespace app
