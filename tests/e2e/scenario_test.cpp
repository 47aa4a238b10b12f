// zelvrin --script: the language read whole before anything runs, names
// looked up in the live scene, and scenarios played through the run scene's
// real screens by the headless program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "platform/world.h"
#include "support/run_script.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using app::scenario::Op;

// ---------------------------------------------------------------------------
// The language

TEST(ScenarioParse, EveryCommandWithItsArguments) {
    const auto r = app::scenario::parse(
        "# a comment line\n"
        "wait 1.5   # and a comment after\n"
        "tap Shop/Item_3\n"
        "press 10 20.5\r\n"
        "move 30 40\n"
        "release\n"
        "key escape\n"
        "hold Left 0.25\n"
        "expect \"Main Camera\" active\n"
        "expect Fail inactive\n"
        "expect Hud/ScoreTxt text \"say \\\"hi\\\" # not a comment\"\n"
        "expect profile BallCBuyTp[5] 1\n"
        "expect profile SoundState false\n"
        "dump Fail\n"
        "shot menu-1.png\n");
    // The condition guards the message as well: errors[0] may only be read when the list has an
    // entry, and a parse that gave neither a scenario nor an error would otherwise read past the
    // end here.
    ASSERT_TRUE(r.scenario) << (r.errors.empty() ? "" : r.errors[0].message);
    const auto& c = r.scenario->commands;
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].op, Op::Wait);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    // The source kept for messages stops before the trailing comment and the three blanks in front
    // of it.
    EXPECT_EQ(c[0].source, "wait 1.5");
    EXPECT_EQ(c[1].name, "Shop/Item_3");
    EXPECT_EQ(c[2].op, Op::Press);
    // This line ends in CR LF, so the value also shows that the carriage return is not read as
    // part of the last number.
    EXPECT_FLOAT_EQ(c[2].y, 20.5f);
    EXPECT_EQ(c[4].op, Op::Release);
    EXPECT_EQ(c[5].key, zel::Key::Escape);
    EXPECT_EQ(c[6].key, zel::Key::Left);
    EXPECT_DOUBLE_EQ(c[6].seconds, 0.25);
    EXPECT_EQ(c[7].name, "Main Camera");
    EXPECT_EQ(c[8].op, Op::ExpectInactive);
    // Inside quotes a backslash-quote becomes a plain quote and the # stays text. Outside quotes,
    // as on the wait line, the same # starts a comment.
    EXPECT_EQ(c[9].text, "say \"hi\" # not a comment");
    EXPECT_EQ(c[10].name, "BallCBuyTp");
    // BallCBuyTp[5] is taken apart into the member's name and its index, and the expected value is
    // kept beside them. The SoundState line has no index and compares with a boolean instead of a
    // number.
    EXPECT_EQ(c[10].index, 5u);
    EXPECT_EQ(c[10].value, 1);
    EXPECT_EQ(c[11].value, false);
    EXPECT_EQ(c[12].op, Op::Dump);
    EXPECT_EQ(c[13].file, "menu-1.png");
}

// The faults are found from the text alone, with no scene running: the words of a command, the
// range of its numbers, and the members of the profile with their kinds. ChaPass, for example, has
// 51 elements, so index 50 is the last one accepted and ChaPass[51] is a fault of the script, not
// a failed expectation.
TEST(ScenarioParse, FaultsNameTheirLine) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"fly away", "unknown command 'fly'"},
        {"wait", "takes a number"},
        {"wait -1", "not a number of seconds"},
        {"wait 1e3", "not a number of seconds"},
        {"wait nan", "not a number of seconds"},
        {"wait 3601", "not a number of seconds"},
        {"press 10", "X and Y"},
        {"press 10 inf", "not a pixel coordinate"},
        {"key Tab", "not a key"},
        {"key F12", "not a key"},  // the host's own key, not the game's
        {"tap", "one object path"},
        {"tap Shop//Item_1", "not an object path"},
        {"tap /Shop", "not an object path"},
        {"expect Fail shown", "'expect' takes"},
        {"expect Fail text", "'expect' takes"},
        {"expect profile Diamonds 3", "no member 'Diamonds'"},
        {"expect profile ChaPass 1", "is a list"},
        {"expect profile Gold[1] 1", "not a list"},
        {"expect profile ChaPass[51] 1", "51 elements"},
        {"expect profile ChaPass[x] 1", "not a member like"},
        {"expect profile SoundState 1", "true or false"},
        {"expect profile Gold lots", "whole number"},
        {"shot ../escape.png", "not a plain .png file name"},
        {"shot /tmp/x.png", "not a plain .png file name"},
        {"shot .hidden.png", "not a plain .png file name"},
        {"shot picture.bmp", "not a plain .png file name"},
        {"expect X text \"open", "not closed"},
        {"expect X text \"a\\tb\"", "unknown escape"},
        {"tap ab\"c", "quote inside a word"},
        {"tap x\x01y", "control character"},
    };
    for (const auto& c : cases) {
        const auto r = app::scenario::parse(std::string("wait 1\n\n") + c.line + "\nwait 1\n");
        // Two of the three commands are good, yet no scenario comes back: a script is accepted
        // whole or not at all, so nothing of a faulty one can be run by mistake.
        EXPECT_FALSE(r.scenario) << c.line;
        ASSERT_EQ(r.errors.size(), 1u) << c.line;
        EXPECT_EQ(r.errors[0].line, 3) << c.line;
        EXPECT_NE(r.errors[0].message.find(c.says), std::string::npos) << c.line << ": " << r.errors[0].message;
    }
}

TEST(ScenarioParse, BoundsAnUntrustedFile) {
    // The second line is 5004 characters long. It is reported once and under its own number, like
    // any other fault.
    const auto long_line = app::scenario::parse("wait 1\ntap " + std::string(5000, 'x') + "\n");
    ASSERT_EQ(long_line.errors.size(), 1u);
    EXPECT_EQ(long_line.errors[0].line, 2);

    // Every fault is reported, up to a limit, and then one line says more follow.
    std::string many;
    // Fifty faults must exceed kMaxReportedErrors for this to work; raise that constant to 50 or
    // more and the loop needs more lines. The extra entry at the end belongs to no line of the
    // script, which is why its line is 0.
    for (int i = 0; i < 50; ++i) many += "bogus\n";
    const auto r = app::scenario::parse(many);
    ASSERT_EQ(r.errors.size(), app::scenario::kMaxReportedErrors + 1);
    EXPECT_EQ(r.errors.back().line, 0);

    // One byte over the limit, and the whole text is a single comment, so no command in it can be
    // what is at fault.
    EXPECT_FALSE(app::scenario::parse(std::string(app::scenario::kMaxFileBytes + 1, '#')).scenario);
    std::string forever;
    // Each wait of 3600 s is allowed by itself (3601 is refused above), so only the sum can fail:
    // 25 times 3600 is 90000 s. The single error names that total.
    for (int i = 0; i < 25; ++i) forever += "wait 3600\n";
    const auto long_wait = app::scenario::parse(forever);
    ASSERT_EQ(long_wait.errors.size(), 1u);
    EXPECT_NE(long_wait.errors[0].message.find("90000 s in all"), std::string::npos) << long_wait.errors[0].message;
    TempDir dir;
    // at() throws on an empty list, which fails the test cleanly where [0] would be undefined. The
    // folder itself stands for a path that exists but cannot be read as a script; the next call
    // names a file that was never made.
    EXPECT_NE(app::scenario::load(dir.path()).errors.at(0).message.find("not a regular file or a pipe"), std::string::npos);
    EXPECT_NE(app::scenario::load(dir.path() / "none.txt").errors.at(0).message.find("no such file"),
              std::string::npos);
}

// A file saved by an editor that starts UTF-8 with a byte-order mark (and
// ends lines with CR LF) reads as the same script; a mark anywhere else is
// still a fault of its line.
TEST(ScenarioParse, AByteOrderMarkAtTheStartIsNoPartOfTheScript) {
    const auto plain = app::scenario::parse("wait 1\ntap StartButton\n");
    // The mark and the CR LF endings are the only differences from the plain text above, so equal
    // command counts mean both were dropped.
    const auto marked = app::scenario::parse("\xEF\xBB\xBFwait 1\r\ntap StartButton\r\n");
    ASSERT_TRUE(marked.scenario) << (marked.errors.empty() ? "" : marked.errors[0].message);
    ASSERT_TRUE(plain.scenario);
    ASSERT_EQ(marked.scenario->commands.size(), plain.scenario->commands.size());
    EXPECT_EQ(marked.scenario->commands[0].line, 1);
    EXPECT_FALSE(app::scenario::parse("wait 1\n\xEF\xBB\xBFwait 1\n").scenario);

    // At most 100,000 commands, as the README says.
    std::string many;
    // The <= makes one command more than the limit, 100001 in all. A key carries no seconds, so
    // the bound on the summed waits does not come into play and the count is what has to be
    // reported first.
    for (size_t i = 0; i <= app::scenario::kMaxCommands; ++i) many += "key A\n";
    const auto r = app::scenario::parse(many);
    EXPECT_FALSE(r.scenario);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].message.find("more than 100000 commands"), std::string::npos) << r.errors[0].message;
}

// ---------------------------------------------------------------------------
// Names

TEST(ScenarioNames, PartsAreTheObjectAndItsAncestorsInOrder) {
    // The world comes before the objects, since create() is given no world and the lookups below
    // expect to find them in this one. A null parent makes a root, which is why the path of the
    // canvas is just Canvas.
    zel::World w;
    auto make = [](const char* name, zel::GameObject* parent) {
        return zel::GameObject::create(name, parent ? &parent->transform() : nullptr);
    };
    zel::GameObject* canvas = make("Canvas", nullptr);
    zel::GameObject* hud = make("Hud", canvas);
    make("ScoreTxt", hud);
    zel::GameObject* fail = make("Fail", canvas);
    zel::GameObject* failCard = make("Card", fail);
    make("SaveBtn", failCard);
    make("ScoreTxt", failCard);
    zel::GameObject* wheel = make("Wheel", canvas);
    // The inner call runs first, so the card hangs under the wheel and the button under that card.
    // With the one under Fail there are now two objects called Card, which the ambiguous cases
    // below depend on.
    make("HomeBtn", make("Card", wheel));
    // Only Fail itself is switched off, but everything under it counts as inactive from here on:
    // the lookup goes by whether an object is shown in the scene, not by its own switch alone.
    fail->set_active(false);

    const struct {
        const char* name;
        const char* found;  // the path of the one object it stands for, "" for none
        size_t active, inactive;
    } cases[] = {
        {"ScoreTxt", "Canvas/Hud/ScoreTxt", 1, 1},  // the shown one wins over the hidden one
        {"Fail/ScoreTxt", "Canvas/Fail/Card/ScoreTxt", 0, 1},
        {"SaveBtn", "Canvas/Fail/Card/SaveBtn", 0, 1},
        {"Canvas/Card/HomeBtn", "Canvas/Wheel/Card/HomeBtn", 1, 0},
        {"Canvas/Wheel/Card/HomeBtn", "Canvas/Wheel/Card/HomeBtn", 1, 0},
        {"Card", "Canvas/Wheel/Card", 1, 1},
        {"Canvas", "Canvas", 1, 0},
        {"Card/Fail/SaveBtn", "", 0, 0},  // ancestors in the wrong order
        {"Wheel/SaveBtn", "", 0, 0},
        {"Save", "", 0, 0},  // whole names only
    };
    // A name stands for an object when exactly one shown object fits; if none is shown, a single
    // hidden one is taken. ScoreTxt fits two, one shown and one hidden, and gives the one in Hud.
    // Fail/ScoreTxt fits only the hidden one and gives that. Ancestors may be left out of a name,
    // as Card is here, but not swapped.
    for (const auto& c : cases) {
        const app::NameLookup found = app::find_by_name(w, c.name);
        // The test for null comes first so that object_path is asked only about a real object; an
        // empty path in the table means nothing was found.
        EXPECT_EQ(found.object ? app::object_path(found.object) : "", c.found) << c.name;
        EXPECT_EQ(found.active.size(), c.active) << c.name;
        EXPECT_EQ(found.inactive.size(), c.inactive) << c.name;
    }

    // With Fail shown again both cards are active. The same name that found the wheel's card a
    // moment ago now finds none, so a short name in a script can stop working when another panel
    // opens.
    fail->set_active(true);
    const app::NameLookup both = app::find_by_name(w, "Card");
    EXPECT_EQ(both.object, nullptr);  // two shown: it stands for neither
    EXPECT_EQ(both.active.size(), 2u);
}

// ---------------------------------------------------------------------------
// The program

TEST(ScenarioRun, FaultsExitWithTheirCodeAndLine) {
    // Two kinds of failure are kept apart by the exit code: 2 when the script could not be read,
    // so nothing ran, and 1 when a command failed while the game was running. The scene matters
    // too: without --play the program is still on the loading screen after 0.1 s and has no
    // profile, while in an endless run the profile exists and the same kind of line compares a
    // value.
    const struct {
        const char* what;
        const char* args;
        const char* script;
        int code, line;
        const char* says;
    } cases[] = {
        {"unknown command", "", "wait 1\nfly away\n", 2, 2, "unknown command 'fly'"},
        {"bad number", "", "wait 1\n\npress 640 abc\n", 2, 3, "not a pixel coordinate"},
        {"unknown name", "--play endless", "wait 0.1\ntap NoSuchThing\n", 1, 2, "no object is called 'NoSuchThing'"},
        {"ambiguous short name", "--play endless", "wait 0.1\n# every segment has one\ntap Tube\n", 1, 3,
         "fits several objects: MainView/TrapRoot/"},
        {"failed expect", "--play endless", "wait 0.1\nexpect Fail active\n", 1, 2, "found it inactive"},
        {"failed text", "--play endless", "wait 0.1\nexpect Hud/ScoreTxt text \"7\"\n", 1, 2,
         "found the text \"0\" on MainView/Canvas/Hud/ScoreTxt"},
        {"failed profile", "--play endless", "wait 0.1\nexpect profile Gold 5\n", 1, 2, "found 0"},
        {"no profile yet", "", "wait 0.1\nexpect profile Gold 0\n", 1, 2, "no profile yet"},
        {"hidden control", "--play endless", "wait 0.1\ntap Fail/SaveBtn\n", 1, 2, "it is inactive"},
        {"not a control", "--play endless", "wait 0.1\ntap TrapRoot\n", 1, 2, "not an interface control"},
        {"covered control", "--play endless", "wait 12\ntap TouchArea\n", 1, 2,
         "covered by MainView/Canvas/Fail/Card"},
        {"release unpressed", "--play 1", "release\n", 1, 1, "not pressed"},
        {"press twice", "--play 1", "press 1 1\npress 2 2\n", 1, 2, "already pressed (line 1)"},
        {"off the screen", "--play 1", "press 1280 10\n", 1, 1, "off the screen of 1280x720"},
    };
    // Every row gets a new folder, so no profile left by one run can change what the next one
    // finds.
    for (const auto& c : cases) {
        TempDir dir;
        const ScriptRun r = run_script(dir, c.script, c.args);
        EXPECT_EQ(r.exit_code, c.code) << c.what << "\n" << r.err;
        const std::string where = "scenario.txt:" + std::to_string(c.line) + ": ";
        EXPECT_NE(r.err.find(where), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
        // The frames count belongs to the final report, so its absence from standard output shows
        // that no report was printed. The reason for the failure goes to standard error instead.
        EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << c.what << ": no report after a failure";
        // A script that cannot be read does nothing at all, not even make the data folder.
        if (c.code == 2) {
            EXPECT_FALSE(fs::exists(dir.path() / "data")) << c.what;
        }
    }
}

TEST(ScenarioRun, RefusesOptionsThatFightTheScript) {
    // The script is valid in every round, so exit code 2 can only come from the options. The last
    // one names a folder that does not exist, and it must be noticed before the run starts, not at
    // the first shot; the missing data folder shows that nothing was begun.
    for (const char* args : {"--seconds 3", "--screenshot x.png", "--validate-levels", "--shot-dir /no/such/folder"}) {
        TempDir dir;
        EXPECT_EQ(run_script(dir, "wait 1\n", args).exit_code, 2) << args;
        EXPECT_FALSE(fs::exists(dir.path() / "data")) << args;
    }
}

TEST(ScenarioRun, LoadingScreenToTheMenu) {
    TempDir dir;
    const ScriptRun r = run_script(dir,
                                   "wait 0.5\n"
                                   "expect Title text \"Zelvrin\"\n"
                                   "expect LoadBar active\n"
                                   "wait 10\n"
                                   "expect LoadBar inactive\n"  // gone with its scene
                                   "expect StartButton active\n"
                                   "expect profile Gold 0\n"
                                   "expect LoadBar active\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("scenario.txt:8: expect LoadBar active: no object is called 'LoadBar' in the scene "
                         "MainMenuView"),
              std::string::npos)
        << r.err;

    // The same way to the menu once more, this time without the failing line, because the report
    // is only printed by a script that passes.
    TempDir again;
    const ScriptRun menu = run_script(again, "wait 10.5\nexpect StartButton active\n");
    ASSERT_EQ(menu.exit_code, 0) << menu.err;
    const auto lines = json_lines(menu.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["scene"], "MainMenuView");
    // At 60 frames a second 10.5 s are 630 frames, and the first one makes 631. The expect after
    // the wait adds none.
    EXPECT_EQ(lines[0]["frames"], 631);  // the first frame builds the loading scene, then 10.5 s
    EXPECT_EQ(lines[0]["script"]["commands"], 2);
    EXPECT_EQ(lines[0]["script"]["passed"], true);
}

// The quit question is the game's own dialog headless too, so a script
// answers it; a quit ends the scenario.
TEST(ScenarioRun, TheQuitQuestionIsAnsweredByTaps) {
    const std::string ask = "wait 10.5\nkey Escape\nwait 0.5\nexpect TipsDialog active\n";
    TempDir keep;
    const ScriptRun kept = run_script(keep, ask + "tap TipsDialog/close\nwait 0.5\nexpect TipsDialog inactive\n" +
                                                "expect StartButton active\n");
    EXPECT_EQ(kept.exit_code, 0) << kept.err;

    TempDir quit;
    // The quit comes before the last command, but a wait needs nothing from the game, so the
    // scenario passes and its report is still printed.
    const ScriptRun last = run_script(quit, ask + "tap TipsDialog/sure\nwait 1\n");  // a wait has nothing to miss
    EXPECT_EQ(last.exit_code, 0) << last.err;
    EXPECT_EQ(json_lines(last.out).size(), 1u);

    TempDir early;
    const ScriptRun cut = run_script(early, ask + "tap TipsDialog/sure\nwait 1\nexpect StartButton active\n");
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_NE(cut.err.find("scenario.txt:7: expect StartButton active: the game has quit"), std::string::npos)
        << cut.err;
}

// From the menu's start button into a run, and home again from the fail panel.
TEST(ScenarioRun, MenuToARunAndBack) {
    TempDir dir;
    // Nobody steers the ball, and the 12 s wait relies on that: the run is lost within it and the
    // fail panel opens. The one-second waits cover the change of scene in each direction. The last
    // line then reads the profile back in the menu, so it also shows that the run's record
    // survived the way home.
    const ScriptRun r = run_script(dir,
                                   "wait 10.5\n"
                                   "tap StartButton\n"
                                   "wait 1\n"
                                   "expect Hud active\n"
                                   "wait 12\n"
                                   "expect Fail active\n"
                                   "tap Fail/BackBtn\n"
                                   "wait 1\n"
                                   "expect StartButton active\n"
                                   "expect profile AchieveInfos[11] 1\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// A lost endless run, the fail panel and the prize wheel, by taps alone.
TEST(ScenarioRun, EndlessRunThroughTheWheelAndHome) {
    TempDir dir;
    const ScriptRun r = run_script(dir,
                                   "expect Fail inactive\n"
                                   "wait 12\n"
                                   "expect Fail active\n"
                                   "expect Fail/SaveBtn active\n"
                                   "dump Fail/SaveBtn\n"
                                   "tap Fail/ZhuanPanBtn\n"
                                   "expect Fail inactive\n"
                                   "expect Wheel active\n"
                                   "tap Wheel/HomeBtn\n"  // does nothing before a spin
                                   "expect Wheel active\n"
                                   "tap Wheel/ZhuanBtn\n"
                                   "expect Wheel/ZhuanBtn inactive\n"
                                   "wait 6.5\n"
                                   "dump Wheel/AddVal\n"
                                   "tap Wheel/DblBtn\n"
                                   "wait 1.5\n"
                                   "dump Wheel/AddVal\n"
                                   "tap Wheel/HomeBtn\n"
                                   "wait 0.1\n"
                                   "expect profile AchieveInfos[9] 1\n"
                                   "shot wheel.png\n",
                                   "--play endless");
    // This has to stop the test, since the lines read below exist only when the script ran to its
    // end.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = json_lines(r.out);
    // Three dumps and the final report, in the order of the script: the button, the prize, the
    // doubled prize, the report.
    ASSERT_EQ(lines.size(), 4u);
    // The prize as the label showed it, then doubled; both payments reached the balance.
    const int prize = std::stoi(lines[1]["object"]["text"].get<std::string>());
    // The spin may land on any field, so the test accepts every prize on the wheel and works out
    // the rest from the one it got.
    EXPECT_TRUE(prize == 500 || prize == 300 || prize == 200 || prize == 100 || prize == 75 || prize == 50 ||
                prize == 10)
        << prize;
    // The label is text, so the number is turned into a string first: a prize of 75 must read
    // "150".
    EXPECT_EQ(lines[2]["object"]["text"], std::to_string(2 * prize));
    const auto& dump = lines[0];
    EXPECT_EQ(dump["line"], 5);
    EXPECT_EQ(dump["path"], "MainView/Canvas/Fail/Card/SaveBtn");
    EXPECT_EQ(dump["object"]["active"], true);
    EXPECT_EQ(dump["object"]["interactable"], true);
    // The rectangle is x, y, width and height. A positive width and a right edge, x plus width, of
    // at most 1280 place the button on the screen.
    const auto rect = dump["object"]["rect"];
    EXPECT_GT(rect[2].get<double>(), 0);
    EXPECT_LE(rect[0].get<double>() + rect[2].get<double>(), 1280);
    const auto& report = lines[3];
    EXPECT_EQ(report["scene"], "MainMenuView");
    // The profile began with no gold, so the balance is exactly the prize and its double payment:
    // 75 gives 150. The idle run before the wheel must not have added a gem, or this would be off.
    EXPECT_EQ(report["gold"], 2 * prize);
    EXPECT_EQ(report["script"]["skippedShots"][0], "wheel.png");
    // Without a window a shot is left out with a note and listed in the report, but it does not
    // fail the script: the exit code above was 0.
    EXPECT_NE(r.err.find("scenario.txt:21: shot wheel.png: skipped, there is no window"), std::string::npos) << r.err;
}

// A level waits for its first touch; a key, or a press, starts it.
TEST(ScenarioRun, KeysAndThePointerStartALevel) {
    // Both ways must lead through the same script. The pointer version lets go again before the
    // later taps, because a second press while one is held is an error.
    for (const char* start : {"key Space\n", "press 640 400\nmove 700 400\nrelease\n"}) {
        TempDir dir;
        const ScriptRun r = run_script(dir,
                                       std::string("wait 0.5\nexpect StartOverlay active\n") + start +
                                           "wait 0.1\nexpect StartOverlay inactive\n"
                                           "wait 30\n"  // the ball meets a trap on its own
                                           "expect Fail active\n"
                                           "expect Fail/SaveBtn inactive\n"  // no revive in a level
                                           "tap Fail/BackBtn\n"
                                           "wait 0.1\n"
                                           "expect profile Gold 0\n",
                                       "--play 1");
        EXPECT_EQ(r.exit_code, 0) << start << r.err;
        const auto lines = json_lines(r.out);
        ASSERT_EQ(lines.size(), 1u) << start;
        // Back in the menu the report still gives the level that was played, so gameTp is 1 here
        // and not the 0 of an endless run.
        EXPECT_EQ(lines[0]["scene"], "MainMenuView") << start;
        EXPECT_EQ(lines[0]["gameTp"], 1) << start;
    }
}

// The menu with the keyboard alone: the arrows frame the start area, then
// the bar's buttons; Enter opens the settings, whose sound switch takes
// Enter too and saves at once; Escape closes the page and the focus is back
// on the button that opened it, two steps from the shop.
TEST(ScenarioRun, TheMenuByKeysAlone) {
    TempDir dir;
    // The first arrow only makes the frame visible and does not move it, so one more Down is
    // needed than the layout suggests. The profile is checked before Escape, which is what proves
    // the switch saves by itself and not when the page closes. The two steps left at the end reach
    // the shop only if the focus returned to the settings button.
    const ScriptRun r = run_script(dir,
                                   "wait 10.5\n"
                                   "key Down\n"   // shows the frame on the start area
                                   "key Down\n"   // the shop below it
                                   "key Right\n"  // the records
                                   "key Right\n"  // the settings
                                   "key Enter\n"
                                   "wait 0.6\n"
                                   "expect Settings active\n"
                                   "key Left\n"  // from the close button to the sound switch
                                   "key Space\n"
                                   "wait 0.2\n"
                                   "expect profile SoundState false\n"
                                   "key Escape\n"
                                   "wait 0.6\n"
                                   "expect Settings inactive\n"
                                   "key Left\n"
                                   "key Left\n"
                                   "key Enter\n"
                                   "wait 0.6\n"
                                   "expect Shop active\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::stringstream prefs;
    prefs << std::ifstream(dir.path() / "data" / "prefs.json").rdbuf();
    // The profile is stored as a string inside the JSON file, so its quotes are escaped there and
    // the search has to include the backslashes. If the file were missing, the text would be empty
    // and the check would fail.
    EXPECT_NE(prefs.str().find("\\\"SoundState\\\":false"), std::string::npos) << prefs.str();
}

// The README's list of named controls is a surface scripts rely on: every
// name on it is found, shown, where a player reaches it.
TEST(ScenarioRun, EveryPublishedControlIsWhereThePlayerReachesIt) {
    // Turns a list of names into one expect line each, so {"Help/Prev"} becomes "expect Help/Prev
    // active". A missing or ambiguous name then fails with its own line number.
    auto shown = [](std::initializer_list<const char*> names) {
        std::string s;
        for (const char* n : names) s += std::string("expect ") + n + " active\n";
        return s;
    };
    // The order is that of a player: every page is closed again before the next is opened, since a
    // tap on a covered control fails. The 0.6 s waits let pages finish opening or closing. The
    // fail panel's controls can only be checked after a lost run, hence the 12 s, and the prize
    // label after a finished spin, hence the 6.5 s.
    const std::string script =
        "wait 10.5\n" + shown({"StartButton", "LevelButton", "ShopButton", "RecordsButton", "SettingsButton"}) +
        "tap RecordsButton\nwait 0.6\n" +
        shown({"Records/TabTotals", "Records/TabRuns", "Records/TabAchievements", "Records/Back",
               "Records/RunsPlayed"}) +
        "tap Records/TabAchievements\nwait 0.1\n" + shown({"Records/Achievement_2"}) +
        "tap Records/Back\nwait 0.6\n" +
        "tap ShopButton\nwait 0.6\n" + shown({"Shop/TabA", "Shop/TabB", "Shop/TabC", "Shop/Item_1", "Shop/Back"}) +
        "tap Shop/Item_5\nwait 0.6\n" + shown({"BallInfo/Sure"}) + "tap BallInfo/Sure\nwait 0.6\n" +
        "tap Shop/TabC\nwait 0.3\ntap Shop/Item_5\nwait 0.6\n" + shown({"SkinInfo/Buy", "SkinInfo/Close"}) +
        "tap SkinInfo/Close\nwait 0.6\ntap Shop/Back\nwait 0.6\n" +
        "tap LevelButton\nwait 0.6\n" + shown({"Levels/Tab1", "Levels/Tab2", "Levels/Item_1", "Levels/Back"}) +
        "tap Levels/Back\nwait 0.6\n" +
        "tap SettingsButton\nwait 0.6\n" +
        shown({"Settings/Sound", "Settings/Vibration", "Settings/Help", "Settings/Back"}) +
        "tap Settings/Help\nwait 0.6\n" + shown({"Help/Prev", "Help/Next", "Help/Close"}) +
        "tap Help/Close\nwait 0.6\ntap Settings/Back\nwait 0.6\n" +
        "key Escape\nwait 0.6\n" + shown({"TipsDialog/sure", "TipsDialog/close"}) +
        "tap TipsDialog/close\nwait 0.6\n" +
        "tap StartButton\nwait 12\n" +
        shown({"Fail/SaveBtn", "Fail/LvAdsBtn", "Fail/ZhuanPanBtn", "Fail/ShareBtn", "Fail/BackBtn", "Fail/ScoreTxt",
               "Fail/ScoreMaxTxt", "Fail/LvTxt", "TouchArea", "Hud/ScoreTxt", "CoinTxt"}) +
        "tap Fail/ZhuanPanBtn\nwait 0.6\n" + shown({"Wheel/ZhuanBtn", "Wheel/DblBtn", "Wheel/HomeBtn"}) +
        "tap Wheel/ZhuanBtn\nwait 6.5\n" + shown({"Wheel/AddVal"}) + "wait 1\ntap Wheel/HomeBtn\nwait 1\n" +
        shown({"StartButton"});
    TempDir dir;
    const ScriptRun r = run_script(dir, script);
    EXPECT_EQ(r.exit_code, 0) << r.err;
}
