// The headless game played by the bot through the pointer: a level won,
// crashes and the fail panel, revives, the way home, the prize wheel, and a
// long endless run that keeps its object counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "ads/AdClients.h"
#include "ads/IAdsManager.h"
#include "ads/standins/AnalyticsLog.h"
#include "app/App.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/GhostBall.h"
#include "run/MainView.h"
#include "screens/FailView.h"
#include "screens/WinView.h"
#include "support/temp_dir.h"

namespace {

constexpr float kDt = 1.0f / 60;

class RunBot : public ::testing::Test {
protected:
    // A new game of type tp with the bot playing, over a fresh data folder.
    app::App& start(int tp, const app::BotOptions& bot = {}, uint64_t seed = 11) {
        app::Options o;
        o.headless = true;
        o.data_dir = dir.str();
        o.play = tp;
        o.autoplay = true;
        o.seed = seed;
        a = std::make_unique<app::App>(o);
        EXPECT_TRUE(a->start());
        a->use_bot(bot);
        return *a;
    }
    // Frames until done() holds, at most seconds of game time; false if it never did.
    bool run_until(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / kDt);
        for (int f = 0; f < frames; ++f) {
            a->frame(kDt);
            if (done()) return true;
        }
        return false;
    }
    GameManager& gm() { return GameManager::Instance(); }
    MainView* view() { return dynamic_cast<MainView*>(gm().m_MainView.get()); }
    FailView* fail() {
        MainView* v = view();
        return v && v->m_faileView ? v->m_faileView->get_component<FailView>() : nullptr;
    }
    bool fail_shown() {
        MainView* v = view();
        return v && v->m_faileView && v->m_faileView->active_in_hierarchy() && !gm().m_isGameStart;
    }
    bool revive_shown() {
        FailView* f = fail();
        return f && f->m_saveBtn && f->m_saveBtn->game_object()->active_in_hierarchy();
    }
    bool in_menu() { return a->world().scene_name() == "MainMenuView"; }
    // The saved profile, as the next launch would read it.
    nlohmann::json saved_profile() {
        a->shutdown();
        zel::install_prefs(zel::Prefs(dir.path()));
        auto saved = nlohmann::json::parse(zel::prefs().get_string("SaveData"));
        zel::install_prefs(zel::Prefs{});
        return saved["UserData"];
    }

    TempDir dir;
    std::unique_ptr<app::App> a;
};

app::BotOptions watcher() {
    app::BotOptions o;
    o.steer = false;
    return o;
}

TEST_F(RunBot, WinsALevelAtAPersonsPaceAndTheSaveKeepsThePass) {
    // Level 23 mixes grates, moving channels and twisting sleeves.
    constexpr int kLevel = 23;
    start(kLevel);
    zel::World& w = a->world();
    float widest_drag = 0, widest_turn = 0;
    zel::Vec2 last_pointer{0, 0};
    float last_turn = 0;
    bool was_down = false;
    const bool ended = run_until(
        [&] {
            MainView* v = view();
            if (!v || !v->m_ballBgObj) return false;
            const float turn = v->m_ballBgObj->transform().local_euler_angles().z;
            const zel::Vec2 p = w.input().pointer_position();
            const bool down = w.input().pointer_down();
            if (was_down && down && gm().m_isGameStart) {
                widest_drag = std::max(widest_drag, std::fabs(p.x - last_pointer.x));
                widest_turn = std::max(widest_turn, std::fabs(zel::wrap_degrees(turn - last_turn + 180) - 180));
            }
            was_down = down;
            last_pointer = p;
            last_turn = turn;
            return a->run_record().ended;
        },
        300);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(a->run_record().won);
    EXPECT_EQ(a->bot()->stats().crashes, 0);
    // No faster than a hand drags (1500 px/s), so no more than 8.75 degrees a frame.
    EXPECT_LE(widest_drag, 25.0f);
    EXPECT_LE(widest_turn, 25 * MainView::kTurnPerPixel + 0.01f);
    EXPECT_GT(widest_turn, 1.0f);  // it did steer

    MainView* v = view();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_sliVal->text(), "100%");
    // One point per scripted segment: none was missed.
    EXPECT_EQ(gm().m_gamePoints, static_cast<int>(gm().missionDatas().size()) - 1);
    // The run screen goes home by itself, and the menu saves on the way.
    ASSERT_TRUE(run_until([&] { return in_menu(); }, 5));
    const auto profile = saved_profile();
    EXPECT_EQ(profile["ChaPass"][kLevel], 1);
    EXPECT_EQ(profile["ChaPass"][kLevel + 1], 0);
}

TEST_F(RunBot, ACrashShowsTheFailPanelReportsGameOverAndAsksForAVideo) {
    zel::log::Capture log;
    start(0, watcher());
    ASSERT_TRUE(run_until([&] { return fail_shown(); }, 120)) << "a ball that never turns meets a trap";
    const double crashed_at = a->world().clock().time;
    EXPECT_TRUE(revive_shown());
    EXPECT_TRUE(fail()->m_scoreTxt && fail()->m_scoreTxt->text() == std::to_string(gm().m_gamePoints));

    auto* analytics = dynamic_cast<AnalyticsLog*>(&AdClients::Instance().Analytics());
    ASSERT_NE(analytics, nullptr);
    int game_overs = 0;
    for (const std::string& line : analytics->Lines()) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "Game_Over") {
            ++game_overs;
            EXPECT_EQ(j["params"], nlohmann::json({{"Game_Over", "1"}}));
        }
    }
    EXPECT_EQ(game_overs, 1);
    // The video after a lost run went to a network at the moment of the crash.
    EXPECT_TRUE(log.contains("PlayVideoAd"));
    ASSERT_TRUE(IAdsManager::instance);
    EXPECT_NEAR(IAdsManager::instance->InterteristalTime(), crashed_at, 0.05);
}

TEST_F(RunBot, FourRevivesThroughThePanelThenNoReviveButton) {
    app::BotOptions bot = watcher();
    bot.after_run = app::BotOptions::AfterRun::Home;
    start(0, bot);
    int crashes = 0;
    std::vector<int> revive_counts;
    bool was_shown = false;
    const bool home = run_until(
        [&] {
            const bool shown = fail_shown();
            if (shown && !was_shown) {
                ++crashes;
                revive_counts.push_back(gm().m_restartCount);
                EXPECT_EQ(revive_shown(), crashes <= 4) << "crash " << crashes;
            }
            was_shown = shown;
            return in_menu();
        },
        900);
    ASSERT_TRUE(home);
    EXPECT_EQ(crashes, 5);
    EXPECT_EQ(revive_counts, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(a->bot()->stats().revives, 4);
    EXPECT_EQ(gm().m_restartCount, 4);
}

TEST_F(RunBot, TheWayHomePaysTheRunsGems) {
    app::BotOptions bot;
    bot.revives = 0;
    bot.after_run = app::BotOptions::AfterRun::Home;
    start(0, bot, 5);
    // Steer for a while to pick up gems, then let go of the steering.
    ASSERT_TRUE(run_until([&] { return gm().m_gameScore >= 3; }, 400));
    bot.steer = false;
    a->bot()->set_options(bot);
    ASSERT_TRUE(run_until([&] { return fail_shown(); }, 300));
    const int gems = gm().m_gameScore;
    EXPECT_EQ(gm().user().Gold, 0);
    ASSERT_TRUE(run_until([&] { return in_menu(); }, 10));
    EXPECT_EQ(gm().user().Gold, gems);
    EXPECT_EQ(saved_profile()["Gold"], gems);
}

TEST_F(RunBot, AWheelSpinPaysItsSectorAndTheDouble) {
    app::BotOptions bot = watcher();
    bot.revives = 0;
    bot.after_run = app::BotOptions::AfterRun::Wheel;
    start(0, bot);
    int gift = -1, run_gems = -1, paid_before_double = -1;
    const bool home = run_until(
        [&] {
            MainView* v = view();
            if (v && v->m_winView && v->m_winView->active_in_hierarchy()) {
                const WinView* wheel = v->m_winView->get_component<WinView>();
                run_gems = gm().m_gameScore;
                if (wheel->m_isAddEnd && paid_before_double < 0) {
                    gift = wheel->m_gift;
                    paid_before_double = gm().user().Gold;
                }
            }
            return in_menu();
        },
        300);
    ASSERT_TRUE(home);
    ASSERT_GE(gift, 0);
    EXPECT_EQ(a->bot()->stats().wheel_spins, 1);
    const int prize = WinView::m_coins[static_cast<size_t>(gift)];
    EXPECT_EQ(paid_before_double, prize);
    // The spin and the double, and none of the run's gems (run_gems of them).
    EXPECT_GE(run_gems, 0);
    EXPECT_EQ(gm().user().Gold, 2 * prize);
    EXPECT_EQ(saved_profile()["Gold"], 2 * prize);
}

TEST_F(RunBot, ALongEndlessRunKeepsItsObjectsTweensAndRoutines) {
    app::BotOptions bot;
    bot.replay = true;  // ten minutes of running, whatever the crashes
    start(0, bot, 3);
    // From the second run on, the first one's ghost would ride along: a few
    // objects more that the early counts cannot have.
    GhostBall::SetEnabled(false);
    struct Peak {
        size_t objects = 0, components = 0, calls = 0, routines = 0, tweens = 0;
        void take(zel::World& w) {
            const zel::ObjectCounts c = w.counts();
            objects = std::max(objects, c.objects);
            components = std::max(components, c.components);
            calls = std::max(calls, c.delayed_calls);
            routines = std::max(routines, c.routines);
            tweens = std::max(tweens, zel::tweens(w).live_count());
        }
    } first, late;
    int frame = 0;
    run_until(
        [&] {
            ++frame;
            const double t = a->world().clock().time;
            if (frame % 15 == 0 && a->world().scene_name() == "MainView") {
                if (t >= 30 && t < 90) first.take(a->world());
                if (t >= 600) late.take(a->world());
            }
            return false;
        },
        660);
    ASSERT_GT(first.objects, 0u);
    ASSERT_GT(late.objects, 0u);
    EXPECT_GE(a->bot()->stats().games, 1);
    // Gems and trap turns come and go, and so do the floating points (at
    // most two, three objects and one sequence each) and a level-up's pop,
    // which late runs reach more often: a handful more at a peak is noise.
    EXPECT_LE(late.objects, first.objects + 12);
    EXPECT_LE(late.components, first.components + 24);
    EXPECT_LE(late.calls, first.calls + 2);
    EXPECT_LE(late.routines, first.routines + 1);
    EXPECT_LE(late.tweens, first.tweens + 7);
}

}  // namespace
