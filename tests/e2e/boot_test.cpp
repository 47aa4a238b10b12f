#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "ads/AdClients.h"
#include "ads/AndroidControl.h"
#include "app/App.h"
#include "content/scenes/LoadingLife.h"
#include "platform/prefs.h"
#include "progress/SaveDataManager.h"
#include "run/GameManager.h"
#include "screens/LoadView.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

app::Options headless_in(const TempDir& dir) {
    app::Options o;
    o.headless = true;
    o.data_dir = dir.str();
    return o;
}

// Null when there is no Canvas or it carries no LoadView, so callers assert on the result before
// they read its fields.
LoadView* load_view(app::App& a) {
    zel::GameObject* canvas = a.world().find("Canvas");
    return canvas ? canvas->get_component<LoadView>() : nullptr;
}

}  // namespace

TEST(Boot, TimelineAtSixtyFramesPerSecond) {
    TempDir dir;
    app::App a(headless_in(dir));
    ASSERT_TRUE(a.start());
    a.frame(1.0f / 60);  // the loading scene is built at the end of the first frame
    ASSERT_EQ(a.world().scene_name(), app::kLoadScene);
    LoadView* view = load_view(a);
    ASSERT_NE(view, nullptr);
    int switched_at = -1;
    for (int f = 2; f <= 660 && switched_at < 0; ++f) {
        a.frame(1.0f / 60);
        // Frame f is the loading screen's (f - 1)th update.
        if (f == 250) { EXPECT_LT(view->mSlider->value(), 1.0f); }
        if (f == 251) { EXPECT_FLOAT_EQ(view->mSlider->value(), 1.0f); }
        if (f == 201) {
            EXPECT_NEAR(view->mSlider->value(), 0.8f, 0.0001f);
            EXPECT_FALSE(view->m_IsOver);
            EXPECT_FALSE(GameManager::Exists());
        }
        if (a.world().scene_name() == "MainMenuView") switched_at = f;
    }
    // The loading scene starts counting one frame late, so ten seconds of its
    // own time end around frame 601.
    EXPECT_GE(switched_at, 600);
    EXPECT_LE(switched_at, 603);
    EXPECT_TRUE(GameManager::Exists());  // the menu brought it up
}

TEST(Boot, TheLoadingScreenMovesAndChangesItsTipWhileItWaits) {
    // Tips change every kTipSeconds, fading out before and in after.
    const float T = LoadingLife::kTipSeconds;
    // A tip is invisible at its start and end and full in the middle. The last case adds one whole
    // round of tips to T / 2, so the index has to wrap back to 0.
    struct Case {
        float t;
        size_t tip;
        float alpha;
    } cases[] = {{0, 0, 0}, {T / 2, 0, 1}, {T - 0.001f, 0, 0}, {T + LoadingLife::kTipFade, 1, 1},
                 {T * LoadingLife::kTips.size() + T / 2, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LoadingLife::TipAt(c.t), c.tip) << c.t;
        EXPECT_NEAR(LoadingLife::TipAlpha(c.t), c.alpha, 0.01f) << c.t;
    }

    TempDir dir;
    app::App a(headless_in(dir));
    ASSERT_TRUE(a.start());
    a.frame(1.0f / 60);
    zel::GameObject* canvas = a.world().find("Canvas");
    ASSERT_NE(canvas, nullptr);
    LoadingLife* life = canvas->get_component<LoadingLife>();
    ASSERT_NE(life, nullptr);
    auto ringSize = [&] { return life->rings[0]->rect_transform()->size_delta.x; };
    auto ballAt = [&] { return life->ball->rect_transform()->anchored_position(); };
    // Counting the frame above, the samples are taken after 31 frames (about 0.5 s) and 201 frames
    // (about 3.35 s), well inside the loading scene's ten seconds, so life is still on show at the
    // second.
    for (int f = 0; f < 30; ++f) a.frame(1.0f / 60);
    const float size = ringSize();
    const zel::Vec2 ball = ballAt();
    const std::string tip = life->tip->text();
    for (int f = 0; f < 170; ++f) a.frame(1.0f / 60);
    EXPECT_NE(ringSize(), size) << "the tube's rings flow";
    EXPECT_NE(ballAt(), ball) << "the ball sways";
    EXPECT_NE(life->tip->text(), tip) << "a new tip after " << LoadingLife::kTipSeconds << " s";
    EXPECT_EQ(a.world().scene_name(), app::kLoadScene);
}

TEST(Boot, BarAtThirtyFramesPerSecondWhenTheAdStepFires) {
    TempDir dir;
    app::App a(headless_in(dir));
    ASSERT_TRUE(a.start());
    // Builds the scene and stays out of the count, so updates holds only the loading screen's own.
    a.frame(1.0f / 30);
    LoadView* view = load_view(a);
    ASSERT_NE(view, nullptr);
    int updates = 0;
    while (!view->m_IsOver && updates < 1000) {
        a.frame(1.0f / 30);
        ++updates;
    }
    // 150 updates fill the bar, the 151st requests the ad. A quarter step
    // of slack tells 0.6 from one step short (0.596) or over (0.604).
    EXPECT_EQ(updates, 151);
    // The bar moves per update, not per second: 150 * 0.004 = 0.6 after five seconds here, while
    // 60 frames per second would have filled it by then.
    EXPECT_NEAR(view->mSlider->value(), 0.6f, LoadView::kBarStep / 4);
    EXPECT_FALSE(view->m_IsTOver);
}

TEST(Boot, HeadlessRunEndsInTheMenuAndTheSecondRunLoadsTheFirstsSave) {
    TempDir dir;
    auto first = run_zelvrin("--headless --seconds 12 --data-dir " + dir.str());
    ASSERT_EQ(first.exit_code, 0);
    auto report = nlohmann::json::parse(first.out);
    EXPECT_EQ(report["scene"], "MainMenuView");
    // 12 seconds at 60 frames each.
    EXPECT_EQ(report["frames"], 720);
    ASSERT_TRUE(report.contains("profile"));
    auto profile = nlohmann::json::parse(report["profile"].get<std::string>());
    EXPECT_EQ(profile["UserData"]["Gold"], 0);

    // Change the saved profile as a previous game would have, then boot again.
    {
        // The prefs store is shared by the whole process, so it is pointed at the run's folder for
        // this edit and replaced right after, before the second launch reads the file.
        zel::install_prefs(zel::Prefs(dir.path()));
        std::string text = zel::prefs().get_string("SaveData");
        auto saved = nlohmann::ordered_json::parse(text);
        saved["UserData"]["Gold"] = 1234;
        saved["UserData"]["BestScore"] = 77;
        zel::prefs().set_string("SaveData", saved.dump());
        zel::install_prefs(zel::Prefs{});
    }
    auto second = run_zelvrin("--headless --seconds 12 --data-dir " + dir.str());
    ASSERT_EQ(second.exit_code, 0);
    auto again = nlohmann::json::parse(nlohmann::json::parse(second.out)["profile"].get<std::string>());
    EXPECT_EQ(again["UserData"]["Gold"], 1234);
    EXPECT_EQ(again["UserData"]["BestScore"], 77);
}

// The bridge's count of watched ads lives in progress, which the ads layer
// cannot see: whichever way a game starts, the boot must hand it over.
TEST(Boot, ACompletedBridgeCallCountsAWatchedAdHoweverTheGameStarts) {
    struct Case {
        const char* name;
        std::optional<int> play;
        int frames;
    } cases[] = {
        {"through the loading scene", std::nullopt, 2},
        {"straight into a run (--play)", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook is static and outlives an App. Without this reset the second case could pass on
        // the hook the first one left behind.
        AndroidControl::SetAdWatchedHook({});
        TempDir dir;
        app::Options o = headless_in(dir);
        o.play = c.play;
        app::App a(o);
        ASSERT_TRUE(a.start());
        for (int f = 0; f < c.frames; ++f) a.frame(1.0f / 60);
        AdClients::Instance().SetActivity(nullptr);  // every call then completes at once
        AndroidControl::Instance().CallAndroidFunc("doback", "", [] {}, [] {}, [] {});
        // Exactly 1 in both cases: each boot has to load its own empty folder, or the second case
        // would carry the first one's count on to 2.
        EXPECT_EQ(SaveDataManager::Instance().getUserInfo().AchieveInfos[3], 1);
        a.shutdown();
    }
}

TEST(CommandLine, GnuConventions) {
    struct Case { const char* args; int code; const char* out_has; };
    const Case cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "zelvrin 0.1.0"},
        {"--no-such-option", 2, ""},
        {"--headless --fps 0", 2, ""},
        {"--headless --seconds -3", 2, ""},
        // A count of frames is made of it: these would run for ever.
        {"--headless --seconds nan", 2, ""},
        {"--headless --seconds inf", 2, ""},
        {"--headless --seconds 1e300", 2, ""},
        // A headless run draws no frames to take a picture of.
        {"--headless --screenshot /tmp/zelvrin-never-written.png", 1, ""},
        {"--validate-levels --screenshot /tmp/zelvrin-never-written.png", 1, ""},
        {"--headless --ads=sometimes", 2, ""},
        {"--headless --play 51", 2, ""},
        {"--window 12x", 2, ""},
    };
    for (const Case& c : cases) {
        auto r = run_zelvrin(c.args);
        EXPECT_EQ(r.exit_code, c.code) << c.args;
        EXPECT_NE(r.out.find(c.out_has), std::string::npos) << c.args << ": " << r.out;
    }
}
