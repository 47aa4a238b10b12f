// Replays and the window: runs the bot plays in a real window, on the
// window's own irregular frame times, play back to the same result
// headless and in a window (at real speed, to the end); a replay's picture
// at a moment; the ghost of the best run in the endless run's picture.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Replays.h"
#include "app/version.h"
#include "png_reader.h"
#include "run/replay/ReplayFile.h"
#include "support/temp_dir.h"
#include "window_process.h"

namespace fs = std::filesystem;

namespace {

// The report line a replay prints (the last line that parses as one).
nlohmann::json report_of(const std::string& output) {
    nlohmann::json found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("matches")) found = j;
    }
    return found;
}

size_t pixels_apart(const Image& a, const Image& b) {
    if (a.w != b.w || a.h != b.h) return SIZE_MAX;
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                 std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 30;
    return n;
}

// Its windows play for many seconds in front of the others on the display:
// it takes its turn with the tests that read their own window (WindowRun).
TEST(WindowRun, ReplaysOfWindowRunsPlayBackToTheSameResult) {
    const auto prefix = display_prefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    struct Case {
        const char* what;
        const char* args;
    };
    const Case cases[] = {
        {"an endless run", "--play endless --autoplay --seconds 10"},
        {"a level", "--play 2 --autoplay --seconds 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const ProcessResult rec = run_game(*prefix, std::string(c.args) + " --data-dir " + dir.str(), 300);
        ASSERT_EQ(rec.exit_code, 0) << rec.output;
        const fs::path file = dir.path() / "replays" / app::kLastReplay;
        const replay::ReadResult read = replay::read_file(file.string(), app::kVersion);
        ASSERT_TRUE(read.replay) << read.error;
        // The window's frames came as the display and the machine gave them.
        std::set<float> times;
        for (const replay::FrameInput& f : read.replay->frames) times.insert(f.dt);
        EXPECT_GT(times.size(), 3u) << "the frame times were all alike";

        TempDir viewer;
        const std::string play = "--replay " + file.string() + " --data-dir " + viewer.str();
        const ProcessResult headless = run_game("", "--headless " + play, 300);
        EXPECT_EQ(headless.exit_code, 0) << headless.output;
        EXPECT_EQ(report_of(headless.output).value("matches", false), true) << headless.output;

        // Watched in a window at real speed, to the end.
        const ProcessResult watched = run_game(*prefix, play + " --seconds 3600", 300);
        EXPECT_EQ(watched.exit_code, 0) << watched.output;
        const nlohmann::json report = report_of(watched.output);
        EXPECT_EQ(report.value("matches", false), true) << watched.output;
        EXPECT_EQ(report.value("frames", 0u), read.replay->frames.size());
    }
}

TEST(WindowReplay, AReplaysPictureAtAMomentIsItsRunThere) {
    const auto prefix = display_prefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir, shots, viewer;
    // A crash-bound endless run, recorded headless: its fail panel comes at a known frame.
    ASSERT_EQ(run_game("", "--headless --play endless --seconds 14 --data-dir " + dir.str(), 300).exit_code, 0);
    const std::string file = (dir.path() / "replays" / app::kLastReplay).string();
    const fs::path early = shots.path() / "early.png", late = shots.path() / "late.png";
    // A folder of its own: the default one may be held by a game playing beside the test.
    const std::string watch = "--replay " + file + " --data-dir " + viewer.str() + " --screenshot ";
    ProcessResult r = run_game(*prefix, watch + early.string() + " --seconds 2", 300);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    r = run_game(*prefix, watch + late.string() + " --seconds 13.5", 300);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const Image a = read_png(early), b = read_png(late);
    ASSERT_TRUE(a.ok() && b.ok());
    // The panel's dark card covers the middle once the ball has crashed.
    auto card = [](const Image& img) {
        int hits = 0, all = 0;
        for (int y = img.h * 3 / 10; y < img.h * 7 / 10; ++y)
            for (int x = img.w * 3 / 10; x < img.w * 7 / 10; ++x, ++all) {
                const uint8_t* p = img.at(x, y);
                hits += std::abs(p[0] - 36) <= 14 && std::abs(p[1] - 44) <= 14 && std::abs(p[2] - 72) <= 14;
            }
        return static_cast<double>(hits) / all;
    };
    EXPECT_LT(card(a), 0.05);
    EXPECT_GT(card(b), 0.25);
}

TEST(WindowReplay, TheBestRunsGhostRidesInTheEndlessRun) {
    // A display of its own: the two pictures are compared pixel for pixel,
    // and on the suite's shared display the other tests' windows come and go
    // beside (and over) these.
    VirtualDisplay x;
    if (!x.ok() && x.problem().find("not installed") != std::string::npos) GTEST_SKIP() << x.problem();
    ASSERT_TRUE(x.ok()) << x.problem();
    const std::optional<std::string> prefix = "env -u WAYLAND_DISPLAY DISPLAY=" + x.name();
    TempDir with, without, shots;
    for (const TempDir* d : {&with, &without})
        ASSERT_EQ(run_game("", "--headless --play endless --autoplay --seconds 30 --seed 3 --data-dir " + d->str(), 300)
                      .exit_code,
                  0);
    // The same moment of the same run, once with the ghost switched off.
    {
        auto prefs = nlohmann::json::parse(std::ifstream(without.path() / "prefs.json"));
        prefs["int"]["GhostRun"] = 0;
        std::ofstream(without.path() / "prefs.json") << prefs.dump();
    }
    const fs::path on_shot = shots.path() / "ghost.png", off_shot = shots.path() / "no-ghost.png";
    const std::string shot = " --play endless --autoplay --seed 9 --seconds 12.5 --screenshot ";
    ASSERT_EQ(run_game(*prefix, "--data-dir " + with.str() + shot + on_shot.string(), 300).exit_code, 0);
    ASSERT_EQ(run_game(*prefix, "--data-dir " + without.str() + shot + off_shot.string(), 300).exit_code, 0);
    const Image a = read_png(on_shot), b = read_png(off_shot);
    ASSERT_TRUE(a.ok() && b.ok());
    // Only the see-through ball sets them apart: a ball's worth of pixels, no more.
    const size_t apart = pixels_apart(a, b);
    EXPECT_GT(apart, 1500u);
    EXPECT_LT(apart, static_cast<size_t>(a.w * a.h / 10));
}

}  // namespace
