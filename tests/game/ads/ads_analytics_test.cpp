// Analytics events and their file, the start-up of the analytics client,
// and the per-day ad counter.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "ads_fixture.h"

namespace {

class TempDir {
public:
    TempDir() {
        // The process id keeps test programs running side by side apart, and the counter separates
        // folders within one process: the first two in process 4321 end in 4321_0 and 4321_1.
        path_ = std::filesystem::temp_directory_path() /
                ("zelvrin_ads_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        // Process ids get reused, so a folder left by a killed run is cleared first. Only the path
        // is prepared here; opening the log has to make the folder.
        std::filesystem::remove_all(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// A line that is not complete JSON makes parse throw, which fails the calling test, so every use
// also checks that lines are whole. A file that is absent gives an empty list.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST_F(AdsTest, EventsAreAppendedAsJsonLinesFlushedOneByOne) {
    TempDir dir;
    ASSERT_TRUE(OpenAnalyticsLog(dir.path()));
    IAdsManager* ads = start();
    // Moves the game clock well off its start, so the game_time check below can tell a real stamp
    // from a zero.
    world().frame(2.5f);
    ads->logEvent("click_Btn_StartGame", {{"click_Btn_StartGame", "1"}});
    // Read while the file is still open: each line is on disk already.
    auto lines = readLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "click_Btn_StartGame");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"click_Btn_StartGame", "1"}}));
    EXPECT_TRUE(lines[0]["value"].is_null());
    EXPECT_NEAR(lines[0]["game_time"].get<double>(), zel::time().time, 1e-6);
    // The wall time differs on every run, so only its length is checked: 10 for the date, 1 for
    // the T, 12 for the time and 1 for the Z.
    EXPECT_EQ(lines[0]["wall_time"].get<std::string>().size(), 24u);  // 2024-01-02T03:04:05.678Z

    ads->logEvent("Game_Over", {{"Game_Over", "1"}});
    lines = readLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "Game_Over");
}

TEST_F(AdsTest, AnalyticsFileRotatesOnceAndStaysSmall) {
    TempDir dir;
    auto& log = standIns().Analytics();
    ASSERT_TRUE(log.Open(dir.path()));
    // Each line takes over 100 bytes, so 200 events make more than 20000, against at most 2000 in
    // the two files: the log must rotate many times and drop its oldest lines.
    log.SetMaxBytes(1000);
    for (int i = 0; i < 200; ++i) log.LogAppEvent("click_Btn_Share", std::nullopt, {{"click_Btn_Share", "1"}});
    const auto current = dir.path() / "analytics.jsonl";
    const auto older = dir.path() / "analytics.1.jsonl";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(current), 1000u);
    EXPECT_LE(std::filesystem::file_size(older), 1000u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics.2.jsonl"));
    const auto a = readLines(older), b = readLines(current);
    EXPECT_FALSE(a.empty());
    EXPECT_FALSE(b.empty());
    // The count covers the events whose lines rotation has dropped, not just those still on disk.
    EXPECT_EQ(log.EventsLogged(), 200);
}

// A file left past the cap (by an older build, say) is not kept as the
// older file, which would break the bound for good.
TEST_F(AdsTest, AnalyticsFileFoundPastTheCapStartsOver) {
    TempDir dir;
    const auto current = dir.path() / "analytics.jsonl";
    { std::ofstream(current) << std::string(50000, 'x') << "\n"; }
    auto& log = standIns().Analytics();
    ASSERT_TRUE(log.Open(dir.path()));
    log.SetMaxBytes(1000);
    for (int i = 0; i < 30; ++i) log.LogAppEvent("click_Btn_Share", std::nullopt, {{"click_Btn_Share", "1"}});
    EXPECT_LE(std::filesystem::file_size(current), 1000u);
    const auto older = dir.path() / "analytics.1.jsonl";
    if (std::filesystem::exists(older)) { EXPECT_LE(std::filesystem::file_size(older), 1000u); }
    EXPECT_FALSE(readLines(current).empty());
}

TEST_F(AdsTest, AnalyticsSurvivesNamesThatAreNotText) {
    TempDir dir;
    auto& log = standIns().Analytics();
    ASSERT_TRUE(log.Open(dir.path()));
    // None of these bytes is valid UTF-8: ff and fe never occur in it, c3 opens a pair that is cut
    // short, and 80 continues nothing. The JSON library refuses such text when writing and when
    // reading, so the line parses only if the log replaced or removed them.
    log.LogAppEvent("bad\xff\xfe", std::nullopt, {{"k\xc3", "v\x80"}});
    const auto lines = readLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"].get<std::string>().substr(0, 3), "bad");
}

TEST_F(AdsTest, AnalyticsInAnUnusableFolderStaysInMemory) {
    TempDir dir;
    std::filesystem::create_directories(dir.path().parent_path());
    { std::ofstream(dir.path()) << "a file where the folder should be"; }
    EXPECT_FALSE(OpenAnalyticsLog(dir.path()));
    IAdsManager* ads = start();
    ads->logEvent("click_Btn_Setting", {{"click_Btn_Setting", "1"}});
    // Failing to open the file costs only the file: the event is still held in memory, and it is
    // the only one, as starting up logs none.
    ASSERT_EQ(standIns().Analytics().Lines().size(), 1u);
    std::filesystem::remove(dir.path());
}

TEST_F(AdsTest, AnalyticsClientStartsOnTheFirstFrame) {
    zel::log::Capture log;
    SetAdsMode(AdsMode::Instant);
    // Called directly because start() would also run the first frame, and the state before that
    // frame is what is checked next.
    CreateAdsManager();
    EXPECT_FALSE(standIns().Analytics().IsInitialized()) << "not before the first frame";
    frame();
    EXPECT_TRUE(standIns().Analytics().IsInitialized());
    EXPECT_EQ(standIns().Analytics().Activations(), 1);
    EXPECT_TRUE(log.contains("[IADS]IAdsManager facebook sdk init success"));

    // A later orchestrator finds it running and only reports the activation.
    zel::destroy(IAdsManager::instance->game_object());
    frame();
    CreateAdsManager();
    frame();
    // The client belongs to AdClients, not to the destroyed orchestrator, so its count carries on
    // from 1.
    EXPECT_EQ(standIns().Analytics().Activations(), 2);
}

TEST_F(AdsTest, AnalyticsClientThatFailsToStartIsLogged) {
    // Has to come before start(), whose frame is the one that initializes the client.
    standIns().Analytics().SetFailInit(true);
    zel::log::Capture log;
    start();
    EXPECT_TRUE(log.contains("[IADS]IAdsManager Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(standIns().Analytics().Activations(), 0);
}

TEST_F(AdsTest, PerDayCounterCountsTodayOnly) {
    IAdsManager* ads = start();
    auto setDate = [&](int y, int m, int d) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = m - 1;
        tm.tm_mday = d;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        // The base is the wanted time less what has already elapsed, so the two add up to noon on
        // the given day. Noon leaves half a day to midnight on either side, and tm_isdst of -1
        // lets mktime work out daylight saving.
        world().clock().clock_base = static_cast<int64_t>(std::mktime(&tm)) -
                                     static_cast<int64_t>(zel::time().unscaled_time);
    };
    setDate(2019, 1, 12);
    EXPECT_EQ(IAdsManager::TodayStamp(), "20190112");
    EXPECT_EQ(ads->LoadAdCount(IAdType::REWARD), 0);
    ads->SaveAdCount(IAdType::REWARD);
    ads->SaveAdCount(IAdType::REWARD);
    ads->SaveAdCount(IAdType::VIDEO);
    // Each save appends the day's stamp and a comma under the ad type's own key, so the video
    // saved above does not show here.
    EXPECT_EQ(zel::prefs().get_string("ads_REWARD"), "20190112,20190112,");
    EXPECT_EQ(ads->LoadAdCount(IAdType::REWARD), 2);
    EXPECT_EQ(ads->LoadAdCount(IAdType::VIDEO), 1);
    EXPECT_EQ(ads->LoadAdCount(IAdType::INTERSTITIAL), 0);
    // 2019-11-2 would read the same as 2019-1-12 without leading zeros.
    setDate(2019, 11, 2);
    // The two stamps stored as 20190112 do not match 20191102, so the count starts again from 0
    // without anything being cleared.
    EXPECT_EQ(ads->LoadAdCount(IAdType::REWARD), 0);
    ads->SaveAdCount(IAdType::REWARD);
    EXPECT_EQ(ads->LoadAdCount(IAdType::REWARD), 1);
    EXPECT_TRUE(ads->CheckBuildDate());
}
