#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_binary.h"
#include "support/temp_dir.h"

// An endless run left to itself crashes within seconds; whatever the ad
// stand-ins do, the game goes on and the analytics file holds what it sent.
TEST(AdsModes, HeadlessRunsRecordTheirAnalytics) {
    for (const char* mode : {"offline", "instant", "local"}) {
        TempDir dir;
        auto r = run_zelvrin(std::string("--headless --play endless --seconds 20 --ads=") + mode + " --data-dir " +
                             dir.str());
        ASSERT_EQ(r.exit_code, 0) << mode;
        EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "MainView") << mode;
        std::ifstream in(dir.path() / "analytics.jsonl");
        std::string line;
        int game_over = 0;
        while (std::getline(in, line)) {
            auto e = nlohmann::json::parse(line);
            EXPECT_TRUE(e.contains("game_time") && e.contains("wall_time")) << line;
            if (e["event"] == "Game_Over") {
                ++game_over;
                EXPECT_EQ(e["params"]["Game_Over"], "1");
            }
        }
        EXPECT_EQ(game_over, 1) << mode;
    }
}
