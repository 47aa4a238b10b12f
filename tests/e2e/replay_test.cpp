// Recorded runs played back: twenty-one runs of the bot (endless and levels,
// steering or not, reviving, spinning the wheel, pausing, on steady and on
// irregular frame times) each reach the same points, gems, revives,
// segments and crash point again from their replay file; a replay changes
// nothing in the data folder; the best endless run is kept and rides along
// as the ghost of the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Replays.h"
#include "app/version.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/GhostBall.h"
#include "run/MainView.h"
#include "run/replay/RunTape.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

using app::BotOptions;

struct Case {
    int tp;          // 0 endless, else the level
    bool steer;      // false: the bot holds still and crashes
    BotOptions::AfterRun after;
    bool irregular;  // frame times like a busy window's, else 1/60 s
    bool pauses;     // the player pauses and resumes twice (keys and focus)
    bool key_start = false;  // a level started from the keys before the bot's touch
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Played {
    replay::Replay replay;
    int points = 0, gems = 0, revives = 0, segments = 0;
};

// Plays one run with the bot until the player leaves it (or 60 game
// seconds pass and the game is closed), and reads the replay it left.
Played play_and_record(const std::filesystem::path& dir, const Case& c, uint64_t seed) {
    app::Options o;
    o.headless = true;
    o.data_dir = dir.string();
    o.play = c.tp;
    o.autoplay = true;
    o.seed = seed;
    app::App a(o);
    EXPECT_TRUE(a.start());
    BotOptions bot;
    bot.steer = c.steer;
    bot.after_run = c.after;
    a.use_bot(bot);
    std::mt19937 frames(static_cast<uint32_t>(seed));
    std::uniform_real_distribution<float> busy(0.004f, 0.045f);
    bool left = false, seen_run = false;
    double game_seconds = 0;
    for (int f = 0; game_seconds < 60 && !left; ++f) {
        float dt = 1.0f / 60;
        if (c.irregular) dt = f % 97 == 0 ? 0.1f : busy(frames);
        if (c.key_start && f == 5) a.world().input().push_key_pulse(zel::Key::Space);
        if (c.pauses && (f == 240 || f == 300)) a.world().input().push_key_pulse(zel::Key::P);
        if (c.pauses && f == 400) a.world().input().push_focus(false);
        if (c.pauses && f == 460) {
            a.world().input().push_focus(true);
            a.world().input().push_key_pulse(zel::Key::Escape);
        }
        a.frame(dt);
        game_seconds += dt;
        const bool in_run = a.world().scene_name() == "MainView";
        seen_run = seen_run || in_run;
        left = seen_run && !in_run;
    }
    Played p;
    const GameManager& gm = GameManager::Instance();
    p.points = gm.m_gamePoints;
    p.gems = gm.m_gameScore;
    p.revives = gm.m_restartCount;
    p.segments = a.run_record().segments;
    a.shutdown();
    replay::ReadResult read = replay::read_file((dir / "replays" / app::kLastReplay).string(), app::kVersion);
    EXPECT_TRUE(read.replay) << read.error;
    if (read.replay) p.replay = std::move(*read.replay);
    return p;
}

replay::Outcome play_back(const std::filesystem::path& dir, const replay::Replay& r) {
    app::Options o;
    o.headless = true;
    o.data_dir = dir.string();
    o.replay = "test.zrp";
    app::App a(o);
    a.use_replay(r);
    EXPECT_TRUE(a.start());
    app::ReplayDriver driver(a.replay());
    driver.step(a);
    while (!driver.done()) driver.step(a);
    const replay::Outcome played = RunTape::get().played_outcome();
    a.shutdown();
    return played;
}

std::string describe(const replay::Outcome& o) { return app::outcome_json(o).dump(); }

TEST(Replay, TwentyOneBotRunsPlayBackToTheSameResult) {
    using A = BotOptions::AfterRun;
    const Case cases[] = {
        {0, false, A::Wheel, false, false}, {0, false, A::Home, true, false},  {0, false, A::Wheel, true, false},
        {0, false, A::Best, false, true},   {0, false, A::Home, true, true},   {0, true, A::Best, false, false},
        {0, true, A::Best, true, false},    {0, true, A::Best, true, true},    {1, true, A::Best, false, false},
        {2, true, A::Best, true, false},    {3, true, A::Best, true, true},    {5, true, A::Best, false, false},
        {1, false, A::Best, true, false},   {4, false, A::Best, false, false}, {0, false, A::Wheel, true, true},
        {0, false, A::Wheel, false, false}, {7, true, A::Best, true, false},   {0, false, A::Home, false, false},
        {2, false, A::Best, true, true},    {0, false, A::Best, true, false},  {6, true, A::Best, true, false, true},
    };
    int crashes = 0, revives = 0, wins = 0, pauses = 0, spins = 0, left = 0, key_starts = 0;
    uint64_t seed = 100;
    for (const Case& c : cases) {
        ++seed;
        SCOPED_TRACE("game " + std::to_string(c.tp) + ", seed " + std::to_string(seed));
        TempDir recorded, viewer;
        const Played p = play_and_record(recorded.path(), c, seed);
        const replay::Replay& r = p.replay;
        ASSERT_FALSE(r.frames.empty());
        EXPECT_EQ(r.start.game_tp, c.tp);
        // The file holds what the game itself counted.
        EXPECT_EQ(r.outcome.points, p.points);
        EXPECT_EQ(r.outcome.gems, p.gems);
        EXPECT_EQ(r.outcome.revives, p.revives);
        EXPECT_EQ(r.outcome.segments, p.segments);

        const std::string profile = slurp(recorded.path() / "prefs.json");
        const replay::Outcome played = play_back(recorded.path(), r);
        EXPECT_TRUE(app::same_outcome(r.outcome, played))
            << "recorded " << describe(r.outcome) << "\nplayed   " << describe(played);
        // Watching it changed nothing of the player's.
        EXPECT_EQ(slurp(recorded.path() / "prefs.json"), profile);
        const replay::ReadResult kept =
            replay::read_file((recorded.path() / "replays" / app::kLastReplay).string(), app::kVersion);
        ASSERT_TRUE(kept.replay) << kept.error;
        EXPECT_EQ(kept.replay->frames.size(), r.frames.size());

        std::cout << "game " << c.tp << ": " << r.frames.size() << " frames, " << r.notes.size() << " decisions, "
                  << describe(r.outcome) << "\n";
        crashes += r.outcome.crashes;
        revives += r.outcome.revives;
        wins += r.outcome.won;
        left += r.outcome.end == replay::Outcome::End::Left;
        for (const replay::FrameInput& f : r.frames) key_starts += f.start_key;
        for (const replay::Note& n : r.notes) {
            pauses += n.event == replay::Event::Pause;
            spins += n.event == replay::Event::Spin;
        }
    }
    std::cout << "crashes " << crashes << ", revives " << revives << ", wins " << wins << ", pauses " << pauses
              << ", spins " << spins << ", left " << left << "\n";
    // The runs went through what a replay has to carry.
    EXPECT_GT(crashes, 10);
    EXPECT_GT(revives, 8);
    EXPECT_GE(wins, 2);
    EXPECT_GT(pauses, 5);
    EXPECT_GT(spins, 2);
    EXPECT_GT(left, 10);
    EXPECT_EQ(key_starts, 1);
}

TEST(Replay, TheBestEndlessRunIsKeptAndIsTheNextRunsGhost) {
    TempDir dir;
    // A crash-only run first: the best so far, whatever it scored.
    const Played first = play_and_record(dir.path(), {0, false, BotOptions::AfterRun::Home, false, false}, 5);
    const auto best = replay::read_file((dir.path() / "replays" / app::kBestReplay).string(), app::kVersion);
    ASSERT_TRUE(best.replay) << best.error;
    EXPECT_EQ(best.replay->outcome.points, first.points);
    ASSERT_FALSE(best.replay->line.empty());

    // The next endless run rides beside it.
    app::Options o;
    o.headless = true;
    o.data_dir = dir.str();
    o.play = 0;
    o.seed = 6;
    app::App a(o);
    ASSERT_TRUE(a.start());
    for (int f = 0; f < 30; ++f) a.frame(1.0f / 60);
    zel::GameObject* ghost = a.world().find("GhostRig");
    ASSERT_NE(ghost, nullptr);
    EXPECT_NE(ghost->get_component<GhostBall>(), nullptr);
    a.shutdown();

    // Switched off, it stays away; a level never has one.
    GhostBall::SetEnabled(false);
    for (int tp : {0, 3}) {
        o.play = tp;
        app::App b(o);
        ASSERT_TRUE(b.start());
        for (int f = 0; f < 30; ++f) b.frame(1.0f / 60);
        EXPECT_EQ(b.world().find("GhostRig"), nullptr) << tp;
        if (tp == 0) GhostBall::SetEnabled(true);
        b.shutdown();
    }
}

TEST(Replay, AGameSentToTheBackgroundKeepsItsRunSoFar) {
    // A phone may kill a game in the background without a word: the run up
    // then is kept as far as it went, and replaced by the whole run later.
    TempDir dir, viewer;
    app::Options o;
    o.headless = true;
    o.data_dir = dir.str();
    o.play = 0;
    o.autoplay = true;
    o.seed = 8;
    app::App a(o);
    ASSERT_TRUE(a.start());
    BotOptions bot;
    bot.steer = false;
    bot.after_run = BotOptions::AfterRun::Home;
    a.use_bot(bot);
    for (int f = 0; f < 120; ++f) a.frame(1.0f / 60);
    a.save_progress();
    const auto last = dir.path() / "replays" / app::kLastReplay;
    const auto best = dir.path() / "replays" / app::kBestReplay;
    replay::ReadResult so_far = replay::read_file(last.string(), app::kVersion);
    ASSERT_TRUE(so_far.replay) << so_far.error;
    EXPECT_EQ(so_far.replay->outcome.end, replay::Outcome::End::Closed);
    EXPECT_EQ(so_far.replay->frames.size(), 119u);  // the first frame brought the run up

    for (int f = 0; f < 60 * 60 && a.world().scene_name() == "MainView"; ++f) a.frame(1.0f / 60);
    ASSERT_EQ(a.world().scene_name(), "MainMenuView");
    const replay::ReadResult whole = replay::read_file(last.string(), app::kVersion);
    ASSERT_TRUE(whole.replay) << whole.error;
    EXPECT_EQ(whole.replay->outcome.end, replay::Outcome::End::Left);
    EXPECT_GT(whole.replay->frames.size(), 120u);
    // The best run is the whole one, though it scored no more than its start.
    EXPECT_EQ(slurp(best), slurp(last));
    a.shutdown();
    // What was kept so far plays back to where the run then stood.
    EXPECT_TRUE(app::same_outcome(so_far.replay->outcome, play_back(viewer.path(), *so_far.replay)));
}

TEST(Replay, AReplayThatCannotBePlayedIsRefusedWithItsReason) {
    TempDir dir;
    ASSERT_EQ(run_zelvrin("--headless --play endless --seconds 3 --data-dir " + dir.str()).exit_code, 0);
    const std::filesystem::path good = dir.path() / "replays" / app::kLastReplay;
    const std::string bytes = slurp(good);
    ASSERT_GT(bytes.size(), 100u);
    replay::Replay other = *replay::read(bytes, app::kVersion).replay;
    other.version = "0.0.1";
    replay::Replay rebuilt = *replay::read(bytes, app::kVersion).replay;
    rebuilt.rules = "0000000000000000";  // this version, its rules since changed
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x04);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"truncated.zrp", bytes.substr(0, bytes.size() / 3), "truncated"},
        {"flipped.zrp", flipped, "damaged"},
        {"old.zrp", replay::write(other), "recorded by Zelvrin 0.0.1"},
        {"rebuilt.zrp", replay::write(rebuilt), "whose rules (levels, tuning or replay format) differ"},
        {"text.zrp", "just some text\n", "not a Zelvrin replay"},
        {"empty.zrp", "", "not a Zelvrin replay"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir.path() / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        for (const char* host : {"--headless ", ""}) {
            const BinaryResult r =
                run_zelvrin(std::string(host) + "--replay " + file.string() + " --data-dir " + dir.str(), Stream::Err);
            EXPECT_EQ(r.exit_code, 2) << c.name << " " << host << r.out;
            EXPECT_NE(r.out.find(file.string() + ": not a replay this game can play"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
        }
    }
    // Each with a data folder of its own: a replay takes the folder's lock,
    // and the suite runs other games beside this one.
    const BinaryResult missing =
        run_zelvrin("--headless --replay " + (dir.path() / "none.zrp").string() + " --data-dir " + dir.str(), Stream::Err);
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_NE(missing.out.find("cannot read"), std::string::npos) << missing.out;
    const BinaryResult mixed =
        run_zelvrin("--headless --play 3 --replay " + good.string() + " --data-dir " + dir.str(), Stream::Err);
    EXPECT_EQ(mixed.exit_code, 2);
    EXPECT_NE(mixed.out.find("--replay cannot be combined with --play"), std::string::npos) << mixed.out;
    // The good one plays, and says it matched.
    const BinaryResult played = run_zelvrin("--headless --replay " + good.string() + " --data-dir " + dir.str());
    EXPECT_EQ(played.exit_code, 0);
    EXPECT_EQ(nlohmann::json::parse(played.out).value("matches", false), true) << played.out;
}

TEST(Replay, DecisionsAtEveryOddMomentPlayWithoutHarm) {
    // A file is someone else's: decisions no run could have made, where no
    // panel waits for them, are pressed all the same, and the game copes.
    TempDir dir, viewer;
    ASSERT_EQ(run_zelvrin("--headless --play endless --seconds 12 --data-dir " + dir.str()).exit_code, 0);
    replay::Replay r =
        *replay::read_file((dir.path() / "replays" / app::kLastReplay).string(), app::kVersion).replay;
    ASSERT_GT(r.frames.size(), 600u);
    r.notes.clear();
    for (uint32_t frame : {0u, 1u, 2u, 300u, 500u, 699u})
        for (uint8_t stage = 0; stage <= 2; ++stage)
            for (uint8_t e = 1; e <= replay::kLastEvent; ++e)
                if (frame + e < r.frames.size())
                    r.notes.push_back({frame + e, static_cast<replay::Stage>(stage), static_cast<replay::Event>(e),
                                       (e + stage) % 2 == 0 && (e == 5 || e == 6)});
    std::stable_sort(r.notes.begin(), r.notes.end(), [](const replay::Note& a, const replay::Note& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.stage < b.stage;
    });
    const std::filesystem::path file = dir.path() / "odd.zrp";
    std::ofstream(file, std::ios::binary) << replay::write(r);
    ASSERT_TRUE(replay::read_file(file.string(), app::kVersion).replay);
    const BinaryResult played = run_zelvrin("--headless --replay " + file.string() + " --data-dir " + viewer.str());
    // It ran to its end and reported (whether or not it came to the same result).
    EXPECT_TRUE(played.exit_code == 0 || played.exit_code == 1) << played.exit_code;
    EXPECT_TRUE(nlohmann::json::parse(played.out, nullptr, false).contains("played")) << played.out;
}

}  // namespace
