// The bridge to the host activity, the helper that receives its answers,
// and the ad entry point that does nothing.
#include "ads/AdControl.h"
#include "ads/AndroidControl.h"
#include "ads/AndroidHelper.h"
#include "ads_fixture.h"
#include "progress/SaveDataManager.h"
#include "progress/UserInfo.h"

namespace {
// Slot 3 holds the number of watched ads, which the fixture has hooked up through
// AchieveManager::CountWatchedAds.
int64_t seenAds() { return SaveDataManager::Instance().getUserInfo().AchieveInfos[3]; }

// Counts the answers to a call by kind. The callbacks capture this, so a Tally must stay in place
// and outlive any answer that can still arrive.
struct Tally {
    int complete = 0, skip = 0, error = 0;
    AndroidControl::Callback c() { return [this] { ++complete; }; }
    AndroidControl::Callback s() { return [this] { ++skip; }; }
    AndroidControl::Callback e() { return [this] { ++error; }; }
};
}  // namespace

TEST_F(AdsTest, WithoutAHostActivityEveryCallCompletesAtOnceAndCountsAnAd) {
    // Without an activity nobody could ever answer, so the call completes itself on the spot; no
    // helper and no frame are needed.
    AdClients::Instance().SetActivity(nullptr);
    Tally t;
    zel::log::Capture log;
    AndroidControl::Instance().CallAndroidFunc("doback", "", t.c(), t.s(), t.e());
    EXPECT_EQ(t.complete, 1);
    EXPECT_TRUE(log.contains("AndroidControl call succ"));
    EXPECT_EQ(seenAds(), 1);
    AndroidControl::Instance().CallAndroidFunc("doback", "", nullptr, t.s(), t.e());
    EXPECT_EQ(seenAds(), 1) << "a call without a completion callback counts nothing";
    AndroidControl::Instance().PlayShock();  // nowhere to go; nothing happens
}

TEST_F(AdsTest, ShockBecomesOneShortVibrationOfTheHost) {
    start();
    AndroidControl::Instance().PlayShock();
    const auto& rec = standIns().Recorder();
    ASSERT_EQ(rec.Vibrations().size(), 1u);
    // An Android vibration pattern starts with a wait: 0 ms of pause, then 50 ms of vibration. A
    // repeat of -1 means play once.
    EXPECT_EQ(rec.Vibrations()[0].pattern, (std::vector<int64_t>{0, 50}));
    EXPECT_EQ(rec.Vibrations()[0].repeat, -1);
    const auto& calls = standIns().Activity().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "StartShock");
}

TEST_F(AdsTest, HostilePatternsAreCutToAShortOneShot) {
    auto& activity = standIns().Activity();
    // The values are limited one by one: -5 becomes 0, 100000 becomes 1000 and 20 stays. The
    // repeat index 0 would loop the pattern from its start, so it is turned into -1.
    activity.Call("StartShock", {ActivityArg(std::vector<int64_t>{-5, 100000, 20}), ActivityArg(int32_t{0})});
    // A string is no pattern, so this call is ignored and the list below keeps its single entry.
    activity.Call("StartShock", {ActivityArg(std::string("50"))});
    const auto& v = standIns().Recorder().Vibrations();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].pattern, (std::vector<int64_t>{0, 1000, 20}));
    EXPECT_EQ(v[0].repeat, -1);
}

TEST_F(AdsTest, BackAsksWhetherToQuitAndQuitsOnYes) {
    start();
    auto& rec = standIns().Recorder();
    Tally t;
    AndroidControl::Instance().CallAndroidFunc("doback", "", t.c(), t.s(), t.e());
    EXPECT_TRUE(rec.QuestionOpen());
    // Asked again while the first question is still open, the host shows no second one.
    AndroidControl::Instance().CallAndroidFunc("doback", "", t.c(), t.s(), t.e());
    EXPECT_EQ(rec.Questions(), 1) << "one question on screen at a time";

    ASSERT_TRUE(rec.Answer(false));
    EXPECT_EQ(rec.Quits(), 0);
    EXPECT_EQ(t.skip, 1) << "declining answers the call as not completed";
    EXPECT_EQ(t.complete, 0);
    EXPECT_EQ(seenAds(), 0) << "a back press is not a watched ad";

    AndroidControl::Instance().CallAndroidFunc("doback", "", t.c(), t.s(), t.e());
    ASSERT_TRUE(rec.Answer(true));
    EXPECT_EQ(rec.Quits(), 1);
    // A yes leads to the quit and to no callback at all; the skip counted earlier came from the
    // declined question.
    EXPECT_EQ(t.complete + t.error, 0);
    // The question was used up by its answer, so there is nothing left to answer.
    EXPECT_FALSE(rec.Answer(true));
}

TEST_F(AdsTest, AQuitQuestionGoesToTheHostThatIsSet) {
    start();
    // Keeps the answer function instead of calling it, so the test decides when to answer and can
    // do so twice.
    struct Host : HostActivity {
        int asked = 0, quits = 0, buzz = 0;
        std::function<void(bool)> answer;
        void vibrate(const std::vector<int64_t>&, int) override { ++buzz; }
        void ask_quit(std::function<void(bool)> a) override {
            ++asked;
            answer = std::move(a);
        }
        void quit() override { ++quits; }
    };
    auto host = std::make_shared<Host>();
    SetHostActivity(host);
    AndroidControl::Instance().CallAndroidFunc("doback", "", nullptr, nullptr);
    AndroidControl::Instance().PlayShock();
    EXPECT_EQ(host->asked, 1);
    EXPECT_EQ(host->buzz, 1);
    host->answer(true);
    // The second yes must find its question already answered, or the host would be told to quit
    // twice.
    host->answer(true);
    EXPECT_EQ(host->quits, 1) << "one answer per question";
    // Clearing the host brings the recorder back: the next shock is counted there and no longer by
    // this host.
    SetHostActivity(nullptr);
    AndroidControl::Instance().PlayShock();
    EXPECT_EQ(host->buzz, 1);
    EXPECT_EQ(standIns().Recorder().Vibrations().size(), 1u);
}

TEST_F(AdsTest, AnswersCountOncePerCall) {
    start();
    Tally t;
    // The error answer comes at once and uses up the call. The two messages below are known names
    // and return true, but no call is waiting, so no callback runs and no ad is counted. An
    // unknown name returns false.
    AndroidControl::Instance().CallAndroidFunc("vibrateLong", "", t.c(), t.s(), t.e());
    EXPECT_EQ(t.error, 1) << "an unknown method is answered as an error";
    EXPECT_TRUE(AndroidHelper::SendMessage("AdCompleteCallback"));
    EXPECT_TRUE(AndroidHelper::SendMessage("AdErrorCallback"));
    EXPECT_EQ(t.complete, 0);
    EXPECT_EQ(t.error, 1);
    EXPECT_EQ(seenAds(), 0) << "a stray completion counts no ad";
    EXPECT_FALSE(AndroidHelper::SendMessage("AdNothing"));
}

TEST_F(AdsTest, FourArgumentCallKeepsTheStoredSkipCallback) {
    start();
    Tally first, second;
    AndroidControl::Instance().CallAndroidFunc("doback", "", first.c(), first.s(), first.e());
    standIns().Recorder().Answer(false);
    // This overload replaces the completion and error callbacks but has no skip argument. The
    // first decline calls first's skip callback, and the second decline calls it again, which
    // makes 2. An earlier caller's skip callback must therefore stay valid.
    AndroidControl::Instance().CallAndroidFunc("doback", "", second.c(), second.e());
    standIns().Recorder().Answer(false);
    EXPECT_EQ(first.skip, 2);
    EXPECT_EQ(second.skip + second.complete + second.error, 0);
}

TEST_F(AdsTest, ParameterIsPassedOnlyWhenNotEmpty) {
    start();
    AndroidControl::Instance().CallAndroidFunc("share", "hello", nullptr, nullptr);
    AndroidControl::Instance().CallAndroidFunc("share", "", nullptr, nullptr);
    const auto& calls = standIns().Activity().Calls();
    ASSERT_GE(calls.size(), 2u);
    // Counted from the end, because start-up may have put calls of its own in the list.
    const auto& withArg = calls[calls.size() - 2];
    ASSERT_EQ(withArg.args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(withArg.args[0]), "hello");
    EXPECT_TRUE(calls.back().args.empty());
}

TEST_F(AdsTest, AnswerWithoutAHelperIsDroppedAndLogged) {
    Tally t;
    // start() is left out on purpose: without it no AndroidHelper exists, and the host's answer
    // has no receiver.
    AndroidControl::Instance().CallAndroidFunc("doback", "", t.c(), t.s(), t.e());
    zel::log::Capture log;
    standIns().Recorder().Answer(false);
    EXPECT_TRUE(log.contains("no AndroidHelper to receive AdSkipCallback"));
    EXPECT_EQ(t.skip, 0);
}

TEST_F(AdsTest, PermissionsAreNotNeededOnTheDesktopAndSaidSoOnce) {
    zel::log::Capture log;
    start();
    EXPECT_EQ(standIns().Activity().PermissionsAsked().size(), 7u);
    EXPECT_EQ(standIns().Activity().PermissionsAsked().count("android.permission.READ_PHONE_STATE"), 1u);
    int lines = 0;
    // Adds 1 for each line with the text, so seven requested permissions must share a single line.
    for (const auto& l : log.lines()) lines += l.text.find("permissions are not needed") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(AdsTest, HelperIsASingleInstanceView) {
    start();
    AndroidHelper* first = AndroidHelper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(AndroidHelper::Exists());
    zel::log::Capture log;
    // The second helper is created and stays alive, but it is refused as the instance while the
    // first one holds that place.
    auto* other = zel::GameObject::create("other")->add_component<AndroidHelper>();
    EXPECT_TRUE(log.contains("Can't have two instances of a view"));
    EXPECT_EQ(AndroidHelper::Instance(), first);
    zel::destroy(first->game_object());
    frame();
    // The second helper does not move up by itself. Instance() is null while Exists() is true,
    // until Register() is called on the remaining helper and finds the place free.
    EXPECT_EQ(AndroidHelper::Instance(), nullptr);
    EXPECT_TRUE(AndroidHelper::Exists());
    EXPECT_TRUE(other->Register());
    EXPECT_EQ(AndroidHelper::Instance(), other);
}

TEST_F(AdsTest, AdControlShowsNothingAndNeverCallsBack) {
    auto& ad = AdControl::Instance();
    EXPECT_FALSE(ad.IsInit()) << "a control's Init is not part of its creation";
    EXPECT_FALSE(ad.getAdIsLoad());
    ad.setAdIsShow(true);
    // The setter has no effect, so this control never claims that an ad is on screen.
    EXPECT_FALSE(ad.getAdIsShow());
    ad.Init();
    EXPECT_TRUE(ad.IsInit());
    EXPECT_TRUE(ad.getAdIsLoad());
    // Clearing the flag by hand shows who sets it: a second Init leaves it false, while InitAdSDK
    // sets it again each time it is called here.
    ad.setAdIsLoad(false);
    ad.Init();
    EXPECT_FALSE(ad.getAdIsLoad()) << "Init acts on the first call only";
    ad.InitAdSDK();
    EXPECT_TRUE(ad.getAdIsLoad());
    int calls = 0;
    // Both callbacks raise the same counter, so an answer of either kind would show. The frames
    // that follow leave time for a late one.
    for (const char* id : {"1", "3", "4", "5", ""}) ad.ShowAd(id, [&] { ++calls; }, [&] { ++calls; });
    start();
    seconds(2);
    EXPECT_EQ(calls, 0);
}
