// The shop and the level select played through the menu's real screens by
// the headless program and a scenario: buying tubes, selecting skins and
// seeing the preview follow, the random choices, a level from the list, and
// the back key on both pages.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "support/run_script.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A data folder whose stored profile starts from these members (the rest
// as on a first launch).
void seedProfile(const TempDir& dir, const nlohmann::json& user) {
    // An output stream creates a file but no folders, so the data folder has to be made before the
    // program's first run would do it.
    fs::create_directories(dir.path() / "data");
    // The profile is nested twice: UserData is written out as text, and that text is stored under
    // string/SaveData. With Gold at 600 the stored string is {"UserData":{"Gold":600}}, whose
    // quotes are escaped in the file.
    nlohmann::json saved = {{"UserData", user}};
    nlohmann::json prefs = {{"string", {{"SaveData", saved.dump()}}}};
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the program reads it.
    std::ofstream(dir.path() / "data" / "prefs.json") << prefs.dump();
}

// Undoes what seedProfile builds: parse the file, take the string, parse that again. Call it after
// the program has ended, and only where a profile is known to be stored, because a const json does
// not add a missing key when it is indexed.
nlohmann::json storedProfile(const TempDir& dir) {
    std::ifstream in(dir.path() / "data" / "prefs.json");
    const auto prefs = nlohmann::json::parse(in);
    return nlohmann::json::parse(prefs["string"]["SaveData"].get<std::string>())["UserData"];
}

// The names of the objects in a dumped subtree.
void namesIn(const nlohmann::json& node, std::set<std::string>& out) {
    // Walks the dump depth first. Equal names fall together in the set, so it tells whether a name
    // occurs below the node and not how often.
    if (node.contains("name")) out.insert(node["name"].get<std::string>());
    if (node.contains("children"))
        for (const auto& c : node["children"]) namesIn(c, out);
}

// Past the loading screen, into the menu.
const char* kToMenu = "wait 10.5\nexpect MainMenuView active\n";

}  // namespace

// The purchase is checked twice, by the script in the running game and afterwards in the file, so
// a change that was shown but never saved would be noticed.
TEST(ShopScenario, ATubeIsBoughtWithEnoughGemsAndRefusedWithTooFew) {
    struct Case {
        int gold;
        bool bought;
    };
    // The tube costs 500. With 600 gems it is bought and 100 remain; 499 is one short, so the
    // balance must not move.
    for (const Case& c : {Case{600, true}, Case{499, false}}) {
        SCOPED_TRACE(c.gold);
        TempDir dir;
        seedProfile(dir, {{"Gold", c.gold}});
        const std::string after = c.bought ? "100" : std::to_string(c.gold);
        // Common to both cases: the way to the tube's panel and the tap on Buy. The panel shows
        // balance and price, such as "600 / 500". RTunnelInd stays at 1 even after a purchase,
        // since buying a tube does not select it.
        std::string script = std::string(kToMenu) +
                             "tap ShopButton\n"
                             "wait 0.5\n"
                             "tap Shop/TabC\n"
                             "expect Shop/Item_5/Price active\n"
                             "tap Shop/Item_5\n"
                             "wait 0.5\n"
                             "expect SkinInfo/Balance text \"" + std::to_string(c.gold) + " / 500\"\n"
                             "tap SkinInfo/Buy\n"
                             "expect profile Gold " + after + "\n"
                             "expect profile BallCBuyTp[5] " + (c.bought ? "1" : "0") + "\n"
                             "expect profile RTunnelInd 1\n";
        // After a purchase the panel closes by itself, and the next tap on the same tube selects
        // it. After a refusal the panel stays open, so the script has to close it before it can
        // look at the shop again.
        if (c.bought)
            script +=
                "wait 0.4\n"  // the panel shrinks away
                "expect SkinInfo/Buy inactive\n"
                "expect Shop/Gems text \"100\"\n"  // the shop's own balance
                "expect Shop/Item_5/Price inactive\n"
                "expect Shop/Item_1/Check active\n"
                "tap Shop/Item_5\n"  // owned now: a second tap selects it
                "expect profile RTunnelInd 5\n"
                "expect Shop/Item_5/Check active\n"
                "expect Shop/Item_1/Check inactive\n"
                "tap Shop/Back\nwait 0.6\n"
                "expect CoinTxt text \"100\"\n";  // the menu's balance, back in sight
        else
            script +=
                "expect SkinInfo/Buy active\n"
                "tap SkinInfo/Close\n"
                "wait 0.4\n"
                "expect SkinInfo/Buy inactive\n"
                "expect Shop/Item_5/Price active\n";
        const ScriptRun r = run_script(dir, script);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // Read after the program has exited, so these are the values the next launch would start
        // from.
        const auto stored = storedProfile(dir);
        EXPECT_EQ(stored["BallCBuyTp"][5], c.bought ? 1 : 0);
        EXPECT_EQ(stored["Gold"], c.bought ? 100 : c.gold);
    }
}

TEST(ShopScenario, TheMenusPreviewShowsTheSelectionTheMomentTheShopCloses) {
    // By the shop's back button and by the back key alike; the preview
    // shows it as the close starts, while the page still shrinks away.
    for (const char* close : {"tap Shop/Back\n", "key Escape\n"}) {
        SCOPED_TRACE(close);
        TempDir dir;
        nlohmann::json balls = nlohmann::json::array();
        // One entry for each index from 0 to 52, with 0, 1 and 3 owned. Ball 3 has to be owned, or
        // the tap on it would open its panel and not select it.
        for (int i = 0; i < 53; ++i) balls.push_back(i <= 1 || i == 3 ? 1 : 0);
        nlohmann::json tubes = nlohmann::json::array();
        // The same for the tubes, indexes 0 to 20, with tube 4 as the one to select.
        for (int i = 0; i < 21; ++i) tubes.push_back(i <= 1 || i == 4 ? 1 : 0);
        seedProfile(dir, {{"BallABuyTp", balls}, {"BallCBuyTp", tubes}});
        // There is no wait between closing the shop and the check of Ball_03, and the shop is
        // still expected to be active there. That order is the point of the test: with a wait in
        // between, a preview that only follows after the closing animation would pass too.
        const ScriptRun r = run_script(dir, std::string(kToMenu) +
                                               "expect BallRoot/Ball_01 active\n"
                                               "tap ShopButton\n"
                                               "wait 0.5\n"
                                               "tap Shop/Item_3\n"
                                               "expect profile RBallInd 3\n"
                                               "expect Shop/Item_3/Check active\n"
                                               "expect Shop/Item_1/Check inactive\n"
                                               "tap Shop/TabC\n"
                                               "tap Shop/Item_4\n"
                                               "expect profile RTunnelInd 4\n" +
                                               close +
                                               "expect BallRoot/Ball_03 active\n"
                                               "expect Shop active\n"
                                               "wait 0.4\n"
                                               "expect Shop inactive\n"
                                               "expect BallRoot/Ball_03 active\n");
        ASSERT_EQ(r.exit_code, 0) << r.err;
    }
}

TEST(ShopScenario, TheRandomChoicesDrawAnOwnedSkinThatTheNextRunKeeps) {
    TempDir dir;
    nlohmann::json balls = nlohmann::json::array();
    // Besides entry 0, balls 1 and 5 are owned, so the draw has two possible results and the test
    // can tell a choice among owned balls from any other.
    for (int i = 0; i < 53; ++i) balls.push_back(i <= 1 || i == 5 ? 1 : 0);
    seedProfile(dir, {{"BallABuyTp", balls}});
    // Item 0 is the random choice, and the profile keeps 0 for it and not the skin that was drawn.
    // The drawn ball can therefore only be seen in the scene, which is why BallRoot is dumped once
    // in the menu and once in the run.
    const ScriptRun r = run_script(dir, std::string(kToMenu) +
                                           "tap ShopButton\n"
                                           "wait 0.5\n"
                                           "tap Shop/Item_0\n"
                                           "expect profile RBallInd 0\n"
                                           "expect Shop/Item_0/Check active\n"
                                           "tap Shop/TabC\n"
                                           "tap Shop/Item_0\n"
                                           "expect profile RTunnelInd 0\n"
                                           "expect Shop/Item_0/Check active\n"
                                           "tap Shop/Back\n"
                                           "dump BallRoot\n"
                                           "wait 0.4\n"
                                           "tap StartButton\n"
                                           "wait 1\n"
                                           "expect StartOverlay inactive\n"
                                           "dump BallRoot\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = json_lines(r.out);
    // Two dumps and then the report. The dumps come in script order, so the first is the menu and
    // the second the run.
    ASSERT_EQ(lines.size(), 3u);
    std::set<std::string> menu, run;
    namesIn(lines[0]["object"], menu);
    namesIn(lines[1]["object"], run);
    const bool one = menu.count("Ball_01") > 0, five = menu.count("Ball_05") > 0;
    // Comparing the two flags with != asks for exactly one: neither ball, or both at once, fails.
    // Either draw is fine, so the test does not depend on the random seed.
    EXPECT_TRUE(one != five) << lines[0].dump();
    // Whatever the menu showed must be found again in the run, so starting a run must not draw a
    // second time.
    EXPECT_EQ(run.count(one ? "Ball_01" : "Ball_05"), 1u) << lines[1].dump();
}

TEST(LevelsScenario, ALevelFromTheListReturnsToTheListAndItsBackButtonForgetsIt) {
    TempDir dir;
    // Two ways home are compared. After a level picked from the list, the fail panel leads back to
    // the open list. Once its Back button has been tapped, a run from StartButton ends in the
    // plain menu. The level needs the Space key to begin, while the endless run starts by itself
    // and is lost within the 13 s.
    const ScriptRun r = run_script(dir, std::string(kToMenu) +
                                           "tap LevelButton\n"
                                           "wait 0.5\n"
                                           "expect Levels/Count text \"0 / 50\"\n"
                                           "expect Levels/Item_50 active\n"
                                           "tap Levels/Tab2\n"
                                           "expect Levels/Count text \"0 / 20\"\n"
                                           "tap Levels/Tab1\n"
                                           "tap Levels/Item_3\n"
                                           "wait 0.5\n"
                                           "expect StartOverlay active\n"
                                           "key Space\n"
                                           "wait 30\n"  // the ball meets a trap on its own
                                           "expect Fail active\n"
                                           "tap Fail/BackBtn\n"
                                           "wait 0.5\n"
                                           "expect Levels active\n"  // the list opens again
                                           "tap Levels/Back\n"
                                           "wait 0.4\n"
                                           "expect Levels inactive\n"
                                           "tap StartButton\n"
                                           "wait 13\n"
                                           "expect Fail active\n"
                                           "tap Fail/BackBtn\n"
                                           "wait 0.5\n"
                                           "expect Levels inactive\n"
                                           "expect StartButton active\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
}

TEST(LevelsScenario, AWonLevelIsMarkedOnTheList) {
    TempDir dir;
    // The program starts in the level with the bot playing, so there is no loading screen to wait
    // for, and the 75 s must cover both the win and the return to the menu. The list is opened
    // only then, and it has to show the win that was just stored: entry 1 of ChaPass is level 1,
    // and the count goes from 0 to 1.
    const ScriptRun r = run_script(dir,
                                  "wait 75\n"  // the bot wins level 1; the menu follows 3 s later
                                  "expect MainMenuView active\n"
                                  "expect profile ChaPass[1] 1\n"
                                  "tap LevelButton\n"
                                  "wait 0.5\n"
                                  "expect Levels/Count text \"1 / 50\"\n"
                                  "expect Levels/Item_1/Won active\n"
                                  "expect Levels/Item_2/Won inactive\n"
                                  "tap Levels/Tab2\n"
                                  "expect Levels/Count text \"0 / 20\"\n"
                                  "expect Levels/Item_1/Won active\n",
                                  "--play 1 --autoplay");
    ASSERT_EQ(r.exit_code, 0) << r.err;
}

TEST(ShopScenario, TheBackKeyClosesTheShopAndTheLevelSelectOnePressAtATime) {
    TempDir dir;
    // Shop/Item_9 is tapped before the first Escape, and that one key press still has to bring the
    // menu back. The second half differs from the list's own Back button: Escape closes the list
    // without forgetting it, so even an endless run started from StartButton returns to the open
    // list.
    const ScriptRun r = run_script(dir, std::string(kToMenu) +
                                           "tap ShopButton\n"
                                           "wait 0.5\n"
                                           "tap Shop/TabC\n"
                                           "tap Shop/Item_9\n"
                                           "wait 0.5\n"
                                           "key Escape\n"
                                           "wait 0.4\n"
                                           "expect Shop inactive\n"
                                           "expect StartButton active\n"
                                           "tap LevelButton\n"
                                           "wait 0.5\n"
                                           "key Escape\n"
                                           "wait 0.4\n"
                                           "expect Levels inactive\n"
                                           "expect StartButton active\n"
                                           // Closed by the key, the list still opens again after a run.
                                           "tap StartButton\n"
                                           "wait 13\n"
                                           "tap Fail/BackBtn\n"
                                           "wait 0.5\n"
                                           "expect Levels active\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
}

// Arrows move the focus, Enter presses what it is on: a tube bought and a
// level started without the pointer.
TEST(ShopScenario, TheKeyboardAloneBuysATubeAndStartsALevel) {
    TempDir dir;
    seedProfile(dir, {{"Gold", 600}});
    // The first arrow on each page only shows the focus, which is why three presses of Right reach
    // the third tab and two of Down reach the list of levels. Enter opens the tube's panel, where
    // the focus begins on the close button, so one Down is needed before Enter buys. The gold
    // falls from 600 to 100, the price of a single tube.
    const ScriptRun r = run_script(dir, std::string(kToMenu) +
                                           "tap ShopButton\n"
                                           "wait 0.5\n"
                                           "key Right\n"  // shows the focus on the first tab
                                           "key Right\n"
                                           "key Right\n"
                                           "key Enter\n"
                                           "expect Shop/Item_20 active\n"  // the tubes' tab
                                           "key Down\n"                    // into the grid
                                           "key Enter\n"
                                           "wait 0.5\n"
                                           "expect SkinInfo/Buy active\n"
                                           "key Down\n"  // the panel's close button, then buy under it
                                           "key Enter\n"
                                           "expect profile Gold 100\n"
                                           "key Escape\n"
                                           "wait 0.4\n"
                                           "expect Shop inactive\n"
                                           "tap LevelButton\n"
                                           "wait 0.5\n"
                                           "key Down\n"
                                           "key Down\n"
                                           "key Enter\n"
                                           "wait 0.5\n"
                                           "expect StartOverlay active\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto stored = storedProfile(dir);
    int bought = 0;
    // Which tube the arrows reach depends on the layout of the grid, so the test only asks that
    // exactly one was bought. Counting starts at 2 because tube 1 is the one in use from the first
    // launch and would add to the sum.
    for (int n = 2; n <= 20; ++n) bought += stored["BallCBuyTp"][n].get<int>();
    EXPECT_EQ(bought, 1);
    const auto lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["scene"], "MainView");
    // Again the level depends on where the focus lands. An endless run reports 0, so any value
    // from 1 up shows that a level was started from the list.
    EXPECT_GE(lines[0]["gameTp"].get<int>(), 1);
}
