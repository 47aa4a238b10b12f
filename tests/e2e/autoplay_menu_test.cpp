// --autoplay without --play: the bot plays from the menu, run after run,
// through the same screens and buttons a player uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "ads/AdsSetup.h"
#include "app/App.h"
#include "app/HeadlessActivity.h"
#include "app/BotMenu.h"
#include "app/ScenarioRunner.h"
#include "platform/ui/pointer_driver.h"
#include "platform/world.h"
#include "support/run_binary.h"
#include "support/run_script.h"
#include "support/temp_dir.h"

namespace {

std::map<std::string, int> analytics_events(const std::filesystem::path& dir) {
    std::map<std::string, int> count;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ++count[nlohmann::json::parse(line)["event"].get<std::string>()];
    return count;
}

}  // namespace

// Half an hour of game time: several runs, each started by the menu's start
// button and left through the fail panel, and the figures agree with each
// other across the report, the profile and the analytics log.
TEST(AutoplayFromMenu, ALongSessionPlaysRunAfterRunThroughTheScreens) {
    TempDir dir;
    const auto r = run_zelvrin("--headless --autoplay --seconds 1800 --seed 11 --data-dir " + dir.str());
    ASSERT_EQ(r.exit_code, 0);
    const auto report = nlohmann::json::parse(r.out);
    const auto& bot = report["bot"];
    const int games = bot["games"], crashes = bot["crashes"], revives = bot["revives"], spins = bot["wheelSpins"];
    EXPECT_GE(games, 4);
    // Every run but the last has ended: four revives, then the wheel or home.
    EXPECT_GE(crashes, 5 * (games - 1));
    EXPECT_GE(revives, 4 * (games - 1));
    EXPECT_LE(revives, 4 * games);
    const auto events = analytics_events(dir.path());
    EXPECT_EQ(events.count("click_Btn_StartGame") ? events.at("click_Btn_StartGame") : 0, games)
        << "each run began with a press of the start button";
    const int homes = events.count("click_Btn_Restart") ? events.at("click_Btn_Restart") : 0;
    EXPECT_GE(homes + spins, games - 1) << "each finished run went home or through the wheel";
    EXPECT_EQ(events.at("click_Btn_Resurrec"), revives);
    const auto profile = nlohmann::json::parse(report["profile"].get<std::string>())["UserData"];
    EXPECT_EQ(profile["AchieveInfos"][11], crashes);  // games lost
    EXPECT_EQ(profile["AchieveInfos"][9], spins);     // wheel spins
}

// Whatever the player left open on the menu, the bot closes it first.
TEST(AutoplayFromMenu, ClosesAPageBeforePressingStart) {
    TempDir dir;
    const ScriptRun r = run_script(dir,
                                   "wait 10.32\n"  // the bars are in; the bot looks a moment later
                                   "tap SettingsButton\n"
                                   "expect Settings active\n"
                                   "wait 4\n"
                                   "expect Settings inactive\n"
                                   "expect Hud active\n",
                                   "--autoplay");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["scene"], "MainView");
    EXPECT_EQ(lines[0]["bot"]["games"], 1);
}

// The way across the menu, one look at a time: the layer on top is closed
// first (settings, help, the shop's panels, the shop, the level select, the
// quit question), and the start button only when nothing lies over it.
TEST(AutoplayFromMenu, TheTopLayerIsClosedFirst) {
    TempDir dir;
    app::Options o;
    o.headless = true;
    o.data_dir = dir.str();
    app::App a(o);
    ASSERT_TRUE(a.start());
    zel::World& w = a.world();
    // The quit question as the headless host puts it: in the game, between frames.
    auto activity = std::make_shared<app::HeadlessActivity>();
    SetHostActivity(activity);
    auto run = [&](double seconds) {
        for (int i = 0; i < std::max(1, static_cast<int>(seconds * 60)); ++i) {
            a.frame(1.0f / 60);
            activity->put_question();
        }
    };
    auto next = [&] {
        const bot::MenuMove m = bot::next_menu_move(w);
        return m.control ? app::object_path(m.control) : "waiting: " + m.waiting_for;
    };
    // The published name of the control the bot would press next.
    auto nextIs = [&](const std::string& name) {
        const bot::MenuMove m = bot::next_menu_move(w);
        return m.control && m.control == app::find_by_name(w, name).object;
    };
    auto tap = [&](const std::string& name) {
        zel::GameObject* control = app::find_by_name(w, name).object;
        ASSERT_NE(control, nullptr) << name;
        zel::tap_widget(w, control);
        run(0.6);
    };
    run(10.5);
    EXPECT_EQ(next(), "MainMenuView/Canvas/StartButton");
    EXPECT_TRUE(bot::next_menu_move(w).starts_run);

    tap("SettingsButton");
    EXPECT_TRUE(nextIs("Settings/Back")) << next();
    tap("Settings/Help");
    EXPECT_TRUE(nextIs("Help/Close")) << next();
    EXPECT_FALSE(bot::next_menu_move(w).starts_run);
    tap(next());
    EXPECT_TRUE(nextIs("Settings/Back")) << next();
    tap(next());
    EXPECT_EQ(next(), "MainMenuView/Canvas/StartButton");

    // The shop's panels over the shop, the shop over the menu.
    tap("ShopButton");
    EXPECT_TRUE(nextIs("Shop/Back")) << next();
    tap("Shop/Item_5");  // a locked ball: its condition panel
    EXPECT_TRUE(nextIs("BallInfo/Sure")) << next();
    tap(next());
    tap("Shop/TabC");
    tap("Shop/Item_5");  // a tube not bought: its purchase panel
    EXPECT_TRUE(nextIs("SkinInfo/Close")) << next();
    tap(next());
    EXPECT_TRUE(nextIs("Shop/Back")) << next();
    tap(next());
    tap("LevelButton");
    EXPECT_TRUE(nextIs("Levels/Back")) << next();
    tap(next());
    EXPECT_EQ(next(), "MainMenuView/Canvas/StartButton");

    w.input().push_key(zel::Key::Escape, true);
    run(1.0 / 60);
    w.input().push_key(zel::Key::Escape, false);
    run(0.6);
    EXPECT_TRUE(nextIs("TipsDialog/close")) << "the quit question is on top: " << next();
    tap(next());
    EXPECT_EQ(next(), "MainMenuView/Canvas/StartButton");
    SetHostActivity(nullptr);
}
