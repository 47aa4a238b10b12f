/*
 * Saved texts go through SaveDataManager in both directions here: a text is put in the preference
 * store under "SaveData", loaded into the live profile, and then judged by the fields, the log
 * lines and the copies kept under "SaveData.corrupt". One exact text of a fresh profile serves as
 * the yardstick for defaults and as the base for damaged variants. The live profile and the store
 * are shared through singletons, so loops over cases start each case from a fresh process state.
 * Tests that need a real file install a store on a temporary folder first.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "profile_fixture.h"
#include "progress/LocalDataManager.h"
#include "run/GameManager.h"
#include "support/flaky_folder.h"
#include "support/temp_dir.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

// Compared as a whole string, so member order, spacing and array lengths all count, not just the
// values. A change to a default or to the saved layout has to be repeated here, and it also shifts
// every text that withMember builds.
constexpr const char* kFreshText =
    R"({"UserData":{"YaoState":true,"SoundState":true,"Gold":0,"BestScore":0,"BallTp":1,"RBallInd":1,)"
    R"("RTunnelInd":1,"Lv":1,"LvExp":0,"LvExpMax":100,"m_RandBallInd":0,"m_RandTunnlInd":0,)"
    R"("AchieveNum":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("BallABuyTp":[1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("BallBBuyTp":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("BallCBuyTp":[1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("AchieveInfos":[0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("ChaPass":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("ThmPass":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}})";

// True means a saved profile was taken over, even if some members fell back to defaults; false
// means the fresh profile stands.
bool readData() { return SaveDataManager::Instance().ReadData(); }

// Changes only the stored text, with no check of it, so damaged texts get in as they are. The live
// profile does not follow until readData.
void store(const std::string& text) { zel::prefs().set_string("SaveData", text); }

// The saved text with one member of UserData replaced (or removed when null).
std::string withMember(const std::string& name, const nlohmann::json& value) {
    // The ordered variant keeps the members in their written order; the plain json type would sort
    // them by name and the text would differ from kFreshText in more than the one member.
    auto doc = nlohmann::ordered_json::parse(kFreshText);
    // Null is the signal for removal, so a member holding a JSON null cannot be built with this
    // helper.
    if (value.is_null()) doc["UserData"].erase(name);
    else doc["UserData"][name] = value;
    return doc.dump();
}

using ProfileStore = ProfileTest;

TEST_F(ProfileStore, FirstLaunchKeepsTheFreshProfileAndSavesItExactly) {
    zel::log::Capture cap;
    // A missing save returns false just as a damaged one does; the empty log at the end is what
    // tells the two apart.
    EXPECT_FALSE(readData());
    const UserInfo& u = user();
    EXPECT_EQ(u.Lv, 1);
    EXPECT_EQ(u.LvExpMax, 100);
    EXPECT_EQ(u.Gold, 0);
    EXPECT_EQ(u.RBallInd, 1);
    EXPECT_EQ(u.RTunnelInd, 1);
    EXPECT_TRUE(u.SoundState && u.YaoState);
    EXPECT_EQ(u.BallABuyTp[0] + u.BallABuyTp[1] + u.BallCBuyTp[0] + u.BallCBuyTp[1], 4);

    EXPECT_TRUE(SaveDataManager::Instance().SaveDate());
    // The text is compared byte for byte, which also pins the members and entries the checks above
    // do not name.
    EXPECT_EQ(stored(), kFreshText);
    EXPECT_TRUE(cap.lines().empty());
}

TEST_F(ProfileStore, EmptyTextAndEmptyObjectMeanNoSave) {
    for (const char* text : {"", "{}"}) {
        SCOPED_TRACE(text);
        // Without a new start, a copy set aside in one case would still be there when the next one
        // checks that no "SaveData.corrupt" exists.
        fresh();
        store(text);
        zel::log::Capture cap;
        EXPECT_FALSE(readData());
        EXPECT_EQ(SaveDataManager::toSaveText(SaveDataManager::Instance().m_Data), kFreshText);
        EXPECT_TRUE(cap.lines().empty());
        EXPECT_FALSE(zel::prefs().has_key("SaveData.corrupt"));
    }
}

TEST_F(ProfileStore, EveryFieldSurvivesASaveAndALoadFromDisk) {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/zelvrin-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    zel::install_prefs(zel::Prefs(dir));

    // Each value differs from its default, and the arrays are changed at their last index, so a
    // skipped member or a shortened array shows up after the load.
    UserInfo& u = user();
    u.YaoState = false;
    u.SoundState = false;
    // Needs more than 32 bits, and the added 3 would be lost in a float. INT64_MAX further down
    // goes beyond what a double can hold exactly, so a detour through floating point would show.
    u.Gold = (int64_t{1} << 40) + 3;
    u.BestScore = 2147483647;
    u.BallTp = 2;
    u.RBallInd = 0;
    u.RTunnelInd = 17;
    u.Lv = 12;
    u.LvExp = 55;
    u.LvExpMax = 220;
    u.m_RandBallInd = 51;
    u.m_RandTunnlInd = 20;
    u.AchieveNum[20] = -(int64_t{1} << 62);
    u.BallABuyTp[52] = 1;
    u.BallBBuyTp[15] = 1;
    u.BallCBuyTp[20] = 1;
    u.AchieveInfos[8] = (int64_t{1} << 33) + 1;
    u.AchieveInfos[12] = INT64_MAX;
    u.ChaPass[50] = 1;
    u.ThmPass[20] = 1;
    // Taken before the save and the reset, so the comparison after the reload is against what the
    // player had and not against what was written.
    const std::string saved = SaveDataManager::toSaveText(SaveDataManager::Instance().m_Data);
    ASSERT_TRUE(SaveDataManager::Instance().SaveDate());

    // A new launch: nothing in memory survives but the file.
    Util::SingletonRegistry::resetAll();
    // The store is built anew from the folder; keeping the old one could let values pass that were
    // only in its memory.
    zel::install_prefs(zel::Prefs(dir));
    EXPECT_TRUE(readData());
    EXPECT_EQ(SaveDataManager::toSaveText(SaveDataManager::Instance().m_Data), saved);
    EXPECT_EQ(user().Gold, (int64_t{1} << 40) + 3);
    EXPECT_EQ(user().AchieveInfos[8], (int64_t{1} << 33) + 1);
    EXPECT_EQ(user().AchieveInfos[12], INT64_MAX);
    EXPECT_EQ(user().AchieveNum[20], -(int64_t{1} << 62));
    EXPECT_FALSE(user().SoundState);
    EXPECT_EQ(user().ThmPass[20], 1);

    // The store is switched to memory before the folder goes, so the installed one no longer
    // points at a deleted path.
    zel::install_prefs(zel::Prefs{});
    std::filesystem::remove_all(dir);
}

TEST_F(ProfileStore, LoadingReplacesTheLiveProfileInPlace) {
    // Callers may hold on to the reference from getUserInfo across a load. Loading must therefore
    // fill the existing object; a replaced one would leave them with a stale or dangling profile.
    UserInfo* held = &user();
    store(withMember("Gold", 77));
    EXPECT_TRUE(readData());
    EXPECT_EQ(&user(), held);
    EXPECT_EQ(held->Gold, 77);
}

TEST_F(ProfileStore, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    auto doc = nlohmann::ordered_json::parse(withMember("ThmPass", nullptr));
    doc["UserData"]["Gold"] = 9;
    doc["UserData"]["FutureField"] = {1, 2};
    doc["Extra"] = "x";
    store(doc.dump());
    zel::log::Capture cap;
    EXPECT_TRUE(readData());
    EXPECT_EQ(user().Gold, 9);
    EXPECT_EQ(user().ThmPass[0], 1);
    // The check starts at entry 1 because entry 0 is open in a fresh profile and keeps its 1.
    EXPECT_THAT(std::vector<int32_t>(user().ThmPass.begin() + 1, user().ThmPass.end()), Each(0));
    EXPECT_EQ(cap.count(zel::log::Level::Error), 0);
}

// Arrays from another build are fitted: extra entries dropped, missing ones
// take the fresh defaults, and nothing is treated as damage.
TEST_F(ProfileStore, ArraysOfAnotherLengthLoadAtTheirFullLength) {
    struct Case {
        const char* member;
        nlohmann::json stored;
        std::vector<int64_t> expected;
    };
    // Builds the expected array: n zeros with head laid over the front. With n = 53 and head {1,
    // 1, 1} that is three ones and fifty zeros. The head must not be longer than n, since the loop
    // writes without a bounds check.
    auto fresh_with = [](std::vector<int64_t> v, std::size_t n, std::vector<int64_t> head) {
        v.resize(n, 0);
        for (std::size_t i = 0; i < head.size(); ++i) v[i] = head[i];
        return v;
    };
    // An empty BallABuyTp gets its two default ones back, while a ThmPass of {0} keeps its stored
    // 0 although the default is 1: a stored entry wins, and defaults fill only what is absent.
    // Sixty ChaPass entries are cut to 51.
    const std::vector<Case> cases = {
        {"BallABuyTp", {1, 1, 1}, fresh_with({}, 53, {1, 1, 1})},
        {"BallABuyTp", nlohmann::json::array(), fresh_with({}, 53, {1, 1})},
        {"ChaPass", std::vector<int>(60, 1), std::vector<int64_t>(51, 1)},
        {"ThmPass", {0}, fresh_with({}, 21, {0})},
        {"AchieveInfos", {0, 5, 6}, fresh_with({}, 13, {0, 5, 6})},
        {"AchieveNum", std::vector<int64_t>(30, int64_t{1} << 35), std::vector<int64_t>(21, int64_t{1} << 35)},
        {"BallCBuyTp", {1, 1, 1, 1}, fresh_with({}, 21, {1, 1, 1, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.stored.dump());
        fresh();
        store(withMember(c.member, c.stored));
        zel::log::Capture cap;
        EXPECT_TRUE(readData());
        EXPECT_EQ(cap.count(zel::log::Level::Error), 0);
        // The change of length is still logged with the member's name, only below the error level.
        EXPECT_TRUE(cap.contains(c.member));
        const auto loaded = user().toJson()[c.member].get<std::vector<int64_t>>();
        EXPECT_THAT(loaded, ElementsAreArray(c.expected));
        EXPECT_FALSE(zel::prefs().has_key("SaveData.corrupt"));
        // What goes back to storage has the full lengths again.
        SaveDataManager::Instance().SaveDate();
        EXPECT_EQ(nlohmann::json::parse(stored())["UserData"][c.member].size(), c.expected.size());
    }
}

TEST_F(ProfileStore, UnreadableTextIsKeptAsideAndTheFreshProfileUsed) {
    // The first two do not parse at all; the others are valid JSON of the wrong shape, with the
    // root or UserData not being an object. Both kinds must end the same way.
    const std::string cases[] = {
        R"({"UserData":{"Gold":5)",  // cut off
        "not json",
        R"([{"UserData":{}}])",
        R"("text")",
        "42",
        R"({"UserData":[1,2]})",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        fresh();
        store(text);
        zel::log::Capture cap;
        EXPECT_FALSE(readData());
        EXPECT_GE(cap.count(zel::log::Level::Error), 1);
        EXPECT_EQ(zel::prefs().get_string("SaveData.corrupt"), text);
        EXPECT_EQ(SaveDataManager::toSaveText(SaveDataManager::Instance().m_Data), kFreshText);

        // This save overwrites the damaged text under "SaveData", so from here on the copy set
        // aside is the only one left and must come through untouched.
        SaveDataManager::Instance().SaveDate();
        EXPECT_EQ(stored(), kFreshText);
        EXPECT_EQ(zel::prefs().get_string("SaveData.corrupt"), text);
    }
}

TEST_F(ProfileStore, LaterCasualtiesDoNotReplaceEarlierOnes) {
    zel::log::Capture cap;
    // The first casualty takes the key without a number, and the next different text takes ".1".
    // The repeated load in between must not use up a place.
    store("first{");
    EXPECT_FALSE(readData());
    // The same text again (a crash before the next save point) is not copied twice.
    EXPECT_FALSE(readData());
    store("second{");
    EXPECT_FALSE(readData());
    EXPECT_EQ(zel::prefs().get_string("SaveData.corrupt"), "first{");
    EXPECT_EQ(zel::prefs().get_string("SaveData.corrupt.1"), "second{");
    EXPECT_FALSE(zel::prefs().has_key("SaveData.corrupt.2"));
}

// What is kept of unreadable texts is bounded, so a huge damaged profile
// cannot grow the store past its cap, which would lose it all at the next
// start; and however many casualties there are, the copies stay few.
TEST_F(ProfileStore, WhatIsKeptAsideIsBounded) {
    const TempDir dir;
    zel::install_prefs(zel::Prefs(dir.path()));
    // The first character added is a quote, which closes "pad" at once, and the é after it makes
    // the text unreadable. The two-byte characters matter for the cut: half of one is invalid
    // UTF-8, which dump refuses by throwing. The scattered quotes grow when escaped.
    std::string huge = R"({"UserData":{"Gold":5,"pad":")";
    for (int n = 0; n < 300 * 1024; ++n) huge += n % 1000 ? "é" : "\"";
    store(huge);
    {
        zel::log::Capture cap;
        EXPECT_FALSE(readData());
    }
    const std::string kept = zel::prefs().get_string("SaveData.corrupt");
    EXPECT_EQ(huge.compare(0, kept.size(), kept), 0) << "the copy is the text's beginning";
    // The limit applies to the text as it is written to the file, escapes included; the 2 stands
    // for the surrounding quotes.
    EXPECT_LE(nlohmann::json(kept).dump().size(), SaveDataManager::kKeptAsideBytes + 2) << "quoted";
    EXPECT_GT(kept.size(), 1000u);
    EXPECT_TRUE(SaveDataManager::Instance().SaveDate());
    EXPECT_LE(std::filesystem::file_size(dir.path() / "prefs.json"), zel::Prefs::kMaxFileBytes);

    // With the huge text this makes thirteen casualties. Once the places are full, each new one
    // overwrites the last place, so the earliest copies stay and the newest is still to be found.
    for (int n = 0; n < 12; ++n) {
        store("casualty " + std::to_string(n) + "{");
        zel::log::Capture cap;
        EXPECT_FALSE(readData());
    }
    // The next start takes the store as it is: nothing set aside.
    zel::install_prefs(zel::Prefs(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.corrupt"));
    const std::string base = "SaveData.corrupt";
    EXPECT_EQ(zel::prefs().get_string(base), kept) << "the first casualty is kept";
    EXPECT_EQ(zel::prefs().get_string(base + ".1"), "casualty 0{");
    // The first copy has no number, so the numbered ones end at kKeptAsideCopies - 1.
    EXPECT_EQ(zel::prefs().get_string(base + "." + std::to_string(SaveDataManager::kKeptAsideCopies - 1)),
              "casualty 11{")
        << "the newest takes the last place";
    EXPECT_FALSE(zel::prefs().has_key(base + "." + std::to_string(SaveDataManager::kKeptAsideCopies)));
}

TEST_F(ProfileStore, MembersTheRecordCannotHoldKeepDefaultsAndTheTextIsKept) {
    auto doc = nlohmann::ordered_json::parse(kFreshText);
    auto& u = doc["UserData"];
    u["Lv"] = 7;
    u["Gold"] = "lots";
    // A number is not taken for a bool, so the default true stays.
    u["SoundState"] = 0;
    // One more than 2147483647, the value that survives the round trip above. It must be turned
    // down, not wrapped to a negative score.
    u["BestScore"] = int64_t{1} << 31;
    u["RBallInd"] = 99;
    u["RTunnelInd"] = -1;
    u["LvExp"] = 1.5;
    // A bad entry costs only itself: entry 2 falls back to 0 while entry 3 keeps its stored 1.
    u["BallABuyTp"][2] = "x";
    u["BallABuyTp"][3] = 1;
    u["ChaPass"] = "all";
    const std::string text = doc.dump();
    store(text);

    zel::log::Capture cap;
    EXPECT_TRUE(readData());
    const UserInfo& p = user();
    EXPECT_EQ(p.Lv, 7);
    EXPECT_EQ(p.Gold, 0);
    EXPECT_TRUE(p.SoundState);
    EXPECT_EQ(p.BestScore, 0);
    EXPECT_EQ(p.RBallInd, 1);
    EXPECT_EQ(p.RTunnelInd, 1);
    EXPECT_EQ(p.LvExp, 0);
    EXPECT_EQ(p.BallABuyTp[2], 0);
    EXPECT_EQ(p.BallABuyTp[3], 1);
    EXPECT_EQ(p.ChaPass[0], 1);
    // Eight members are damaged, yet the load reports a single error and not one for each.
    EXPECT_EQ(cap.count(zel::log::Level::Error), 1);
    for (const char* name : {"Gold", "SoundState", "BestScore", "RBallInd", "RTunnelInd", "LvExp", "BallABuyTp", "ChaPass"})
        EXPECT_TRUE(cap.contains(name)) << name;
    EXPECT_EQ(zel::prefs().get_string("SaveData.corrupt"), text);
}

// Values no play can produce are damage like values the record cannot hold:
// a negative balance, say, would refuse every payout for good.
TEST_F(ProfileStore, ValuesNoPlayCanProduceAreDamage) {
    struct Case {
        const char* member;
        nlohmann::json value;
        // Tells whether the damaged part is back at its default, and for some arrays also that the
        // good entries beside it were kept.
        std::function<bool(const UserInfo&)> fresh_again;
    };
    const Case cases[] = {
        {"Gold", -1000, [](const UserInfo& u) { return u.Gold == 0; }},
        {"Gold", std::numeric_limits<int64_t>::min(), [](const UserInfo& u) { return u.Gold == 0; }},
        {"BestScore", -1, [](const UserInfo& u) { return u.BestScore == 0; }},
        {"Lv", 0, [](const UserInfo& u) { return u.Lv == 1; }},
        {"LvExp", -5, [](const UserInfo& u) { return u.LvExp == 0; }},
        {"LvExpMax", 0, [](const UserInfo& u) { return u.LvExpMax == 100; }},
        {"BallCBuyTp", {1, 1, 2, -1}, [](const UserInfo& u) { return u.BallCBuyTp[2] == 0 && u.BallCBuyTp[3] == 0; }},
        {"BallABuyTp", {1, 1, 7}, [](const UserInfo& u) { return u.BallABuyTp[2] == 0; }},
        {"BallBBuyTp", {0, -3}, [](const UserInfo& u) { return u.BallBBuyTp[1] == 0; }},
        {"ChaPass", {1, 5}, [](const UserInfo& u) { return u.ChaPass[1] == 0; }},
        {"ThmPass", {1, 1, -1}, [](const UserInfo& u) { return u.ThmPass[1] == 1 && u.ThmPass[2] == 0; }},
        {"AchieveInfos", {0, 3, -9}, [](const UserInfo& u) { return u.AchieveInfos[1] == 3 && u.AchieveInfos[2] == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.value.dump());
        fresh();
        auto doc = nlohmann::ordered_json::parse(withMember(c.member, c.value));
        // The 42 is a healthy marker that must survive the damage next to it. It is left out when
        // BestScore itself is the damaged member, as it would overwrite the value under test.
        if (c.member != std::string("BestScore")) doc["UserData"]["BestScore"] = 42;
        const std::string text = doc.dump();
        store(text);
        zel::log::Capture cap;
        EXPECT_TRUE(readData());
        EXPECT_TRUE(c.fresh_again(user()));
        if (c.member != std::string("BestScore")) { EXPECT_EQ(user().BestScore, 42) << "the rest still loads"; }
        EXPECT_TRUE(cap.contains(c.member));
        EXPECT_EQ(zel::prefs().get_string("SaveData.corrupt"), text);
    }
    // The balance mended, payouts are paid again.
    fresh();
    store(withMember("Gold", -1000));
    zel::log::Capture cap;
    readData();
    // Had the stored balance been kept, 300 more would leave it at -700; starting from the mended
    // 0 it comes to 300.
    EXPECT_TRUE(GameManager::Instance().addCoin(300));
    EXPECT_EQ(user().Gold, 300);
}

TEST_F(ProfileStore, SaveThatCannotReachDiskIsReported) {
    char tmpl[] = "/tmp/zelvrin-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    zel::install_prefs(zel::Prefs(dir));
    // A plain file takes the folder's place, so nothing can be created beneath that path. Unlike
    // removed permissions, this also stops a user with full rights.
    std::filesystem::remove_all(dir);
    std::ofstream(dir) << "a file where the folder was";

    zel::log::Capture cap;
    EXPECT_FALSE(SaveDataManager::Instance().SaveDate());
    EXPECT_EQ(cap.count(zel::log::Level::Error), 2) << "the storage's detail and the player's line";
    zel::install_prefs(zel::Prefs{});
    std::filesystem::remove(dir);
}

TEST_F(ProfileStore, BoolValuesAreStoredAsOneAndZero) {
    auto& local = LocalDataManager::Instance();
    EXPECT_TRUE(local.getBoolValue("absent", true));
    EXPECT_FALSE(local.getBoolValue("absent", false));
    // Only a stored 1 reads as true: 2 gives false even with a default of true, because the
    // default is for absent keys alone.
    local.setIntValue("two", 2);
    EXPECT_FALSE(local.getBoolValue("two", true));
    local.setBoolValue("on", true);
    local.setBoolValue("off", false);
    // The default of -1 keeps an absent key from passing for a stored 0 or 1.
    EXPECT_EQ(local.getIntValue("on", -1), 1);
    EXPECT_EQ(local.getIntValue("off", -1), 0);
    EXPECT_TRUE(local.getBoolValue("on", false));
    EXPECT_FALSE(local.getBoolValue("off", true));
    local.setFloatgValue("f", 0.5f);
    EXPECT_EQ(local.getFloatValue("f", 0), 0.5f);
    EXPECT_EQ(local.getStringValue("absent", "dflt"), "dflt");
}

}  // namespace

TEST_F(ProfileStore, FailedSaveIsReportedOnceKeptLiveAndRetriedUntilItReachesDisk) {
    FlakyFolder folder;
    auto& saves = SaveDataManager::Instance();
    folder.breakIt();
    user().Gold = 77;
    zel::log::Capture cap;
    EXPECT_FALSE(saves.SaveDate());
    // The value changes between the two failed saves, so the later check for 78 shows that the
    // retry writes the live profile and not the text that failed first.
    user().Gold = 78;
    EXPECT_FALSE(saves.SaveDate());
    EXPECT_TRUE(saves.unsaved());
    EXPECT_EQ(saves.saveError(), "Not a directory");
    EXPECT_EQ(saves.saveFailureRuns(), 1);
    int told = 0;
    // Counts the lines that begin with the message; other error lines, such as the storage's own,
    // are not counted.
    for (const auto& line : cap.lines()) told += line.text.find("Progress could not be saved: Not a directory") == 0;
    EXPECT_EQ(told, 1) << "once per run of failures, not once per save";
    EXPECT_EQ(user().Gold, 78);

    folder.restore();
    EXPECT_TRUE(saves.SaveDate());
    EXPECT_FALSE(saves.unsaved());
    EXPECT_TRUE(saves.saveError().empty());
    EXPECT_EQ(nlohmann::json::parse(folder.savedText())["UserData"]["Gold"], 78);

    // The successful save in between closed the first run of failures, so this one counts as the
    // second.
    folder.breakIt();
    EXPECT_FALSE(saves.SaveDate());
    EXPECT_EQ(saves.saveFailureRuns(), 2) << "a new run of failures is told again";
}
