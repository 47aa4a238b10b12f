// The command-line modes of the bot, through the binary as CI runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

// Every shipped level must be winnable, and the bot proves it.
TEST(RunLevels, ValidateLevelsWinsAllFifty) {
    // Its own folder: the player's would be locked (and its log rotated) by the run.
    TempDir dir;
    const auto r = run_zelvrin("--validate-levels --data-dir '" + dir.str() + "'");
    EXPECT_EQ(r.exit_code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    int won = 0, listed = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("level ", 0) != 0) continue;
        ++listed;
        won += line.find(": won ") != std::string::npos;
    }
    EXPECT_EQ(listed, 50);
    EXPECT_EQ(won, 50) << r.out;
    EXPECT_NE(r.out.find("50 of 50 levels won"), std::string::npos) << r.out;
}

TEST(RunLevels, AutoplayedLevelReportsTheWin) {
    TempDir dir;
    const auto r = run_zelvrin("--headless --play 7 --autoplay --seconds 90 --seed 3 --data-dir " + dir.str());
    ASSERT_EQ(r.exit_code, 0);
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["gameTp"], 7);
    EXPECT_EQ(report["won"], true);
    EXPECT_EQ(report["points"], 24);  // the script's 24 tokens, each a point
    EXPECT_EQ(report["revives"], 0);
    EXPECT_EQ(report["scene"], "MainMenuView");
    EXPECT_GT(report["segments"].get<int>(), 48);
}

// Ten minutes of endless run: the figures hang together.
TEST(RunLevels, TenMinutesOfEndlessRunEndWithFiguresThatAddUp) {
    TempDir dir;
    const auto r = run_zelvrin("--headless --play endless --autoplay --seconds 600 --seed 7 --data-dir " + dir.str());
    ASSERT_EQ(r.exit_code, 0);
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["gameTp"], 0);
    EXPECT_EQ(report["won"], false);
    const int points = report["points"], gems = report["gems"], revives = report["revives"];
    const int segments = report["segments"];
    const auto& bot = report["bot"];
    // A point for each scripted segment passed: every other segment.
    EXPECT_GT(points, 100);
    EXPECT_LE(points, segments / 2 + 1);
    // About one revealed trap segment in five carries a gem.
    EXPECT_GT(gems, 0);
    EXPECT_LT(gems, points);
    EXPECT_GE(revives, 0);
    EXPECT_LE(revives, 4);
    EXPECT_EQ(bot["revives"], revives);
    EXPECT_EQ(bot["crashes"].get<int>(), revives + (report["scene"] == "MainMenuView" ? 1 : 0));
    EXPECT_GT(report["speed"].get<double>(), 16.0);
    // Gems reach the balance only through the way home or the wheel.
    const int gold = report["gold"];
    if (report["scene"] == "MainView") EXPECT_EQ(gold, 0);
    else EXPECT_GT(gold, 0);
    auto profile = nlohmann::json::parse(report["profile"].get<std::string>());
    EXPECT_EQ(profile["UserData"]["Gold"], gold);
}
