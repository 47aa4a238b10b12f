#pragma once
// A run scene cut down to what the fail panel and the prize wheel touch: a
// world with the interface system, a canvas, the ad orchestrator with its
// stand-in networks in instant mode, the game manager, a run screen that
// does what the real one does with the fail panel, and both panels built
// from plain widgets laid apart so that taps find each button (the content
// tests override buildPanels() with the real builders).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/SaveDataManager.h"
#include "ads/AdClients.h"
#include "ads/AdsSetup.h"
#include "ads/standins/AdStandIns.h"
#include "ads/Config.h"
#include "engine/AudioController.h"
#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "platform/audio_output.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "screens/FailView.h"
#include "engine/base/Singleton.h"
#include "screens/WinView.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace paneltest {

// The run screen's part in a crash and a revive: a lost run shows the fail
// panel and calls show(); a revive hides it again.
struct PanelRunScreen : RunScreen {
    zel::Ref<zel::GameObject> failPanel;
    int revives = 0;
    int wudiSeconds = 0;
    void wudi(float s) override { wudiSeconds = static_cast<int>(s); }
    void reStartGame() override {
        ++revives;
        if (zel::GameObject* p = failPanel.get()) p->set_active(false);
    }
    void endGame(bool isWin) override {
        zel::GameObject* p = failPanel.get();
        if (isWin || !p) return;
        p->set_active(true);
        p->get_component<FailView>()->show();
    }
    void flushScore() override {}
    void flushPoint() override {}
    void randColor() override {}
};

class PanelTest : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        fresh_process();
        world_ = std::make_unique<zel::World>();
        zel::UiSystem::install(*world_);
        // The panels load these two scenes; stand-ins keep the test's own
        // world (what they replace comes back with the registrations).
        for (const char* name : {"MainMenuView", "MainView"}) zel::SceneRegistry::add(name, [](zel::World&) {});
        for (const char* id : {"ButtonTAp", "LevelComplete", "rewarded"})
            zel::Resources::add_asset(std::string("Audio/") + id, [] { return zel::AudioClip::silent(3); });

        SetAdsMode(AdsMode::Instant);
        ads_ = CreateAdsManager();
        gm_ = &GameManager::Instance();

        canvas_ = zel::GameObject::create("Canvas");
        canvas_->add_component<zel::Canvas>();
        zel::ensure_rect_transform(canvas_);
        screen_ = zel::GameObject::create("MainView")->add_component<PanelRunScreen>();
        gm_->m_MainView.reset(screen_);
        buildPanels();
        screen_->failPanel = failPanel_;
        frame();
    }

    void TearDown() override {
        world_.reset();
        fresh_process();
    }

    // ---- driving ----------------------------------------------------------

    void frame(float dt = kFrame) { world_->frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(kFrame);
    }
    void seconds(double s, float dt = kFrame) {
        const double until = zel::time().time + s;
        while (zel::time().time + 1e-9 < until) world_->frame(dt);
    }
    bool tap(zel::GameObject* widget) { return zel::tap_widget(*world_, widget); }
    bool tap(zel::Component* widget) { return tap(widget->game_object()); }

    // An endless run (or level tp) that ends on a trap with these results,
    // booked by the game manager, which shows the panel.
    void crash(int points, int gems, int tp = 0) {
        gm_->m_gameTp = tp;
        gm_->m_isGameStart = true;
        gm_->m_gamePoints = points;
        gm_->m_gameScore = gems;
        gm_->endGame(false);
    }
    // The crash of a run whose earlier life was revived: the counters go on.
    void crashAgain() {
        gm_->m_isGameStart = true;
        gm_->endGame(false);
    }

    // Fills the panel pointers below; the content tests build the real panels.
    virtual void buildPanels() {
        buildWinPanel();
        buildFailPanel();
    }

    UserInfo& user() { return SaveDataManager::Instance().getUserInfo(); }
    FailView& fail() { return *failView_; }
    WinView& wheel() { return *winView_; }

    // ---- what went out ------------------------------------------------------

    // Analytics events sent so far, oldest first.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        for (const auto& line : AdClients::Instance().StandIns().Analytics().Lines())
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const auto& e : events()) out.push_back(e["event"].get<std::string>());
        return out;
    }
    int played(const std::string& id) const {
        return AudioController::Exists() ? AudioController::Instance().PlayerCount(id) : 0;
    }
    int rewardShows() const {
        auto& s = AdClients::Instance().StandIns();
        return static_cast<int>(s.Vexor().ShowsStarted(StandInVexor::kRewardedVideo) +
                                s.Admob().ShowsStarted(StandInAdmob::kRewarded) +
                                s.Vungle().ShowsStarted(std::string(Config::VUNGLE_REWARD_ID)));
    }

    // ---- widgets ------------------------------------------------------------

    static zel::GameObject* element(const std::string& name, zel::Transform* parent, zel::Vec2 pos,
                                    zel::Vec2 size = {100, 60}) {
        auto* go = zel::GameObject::create(name, parent);
        auto* rt = zel::ensure_rect_transform(go);
        rt->size_delta = size;
        rt->set_anchored_position(pos);
        return go;
    }
    static zel::Text* text(const std::string& name, zel::Transform* parent, zel::Vec2 pos) {
        auto* t = element(name, parent, pos)->add_component<zel::Text>();
        t->raycast_target = false;
        return t;
    }
    template <class View>
    static zel::Button* button(const std::string& name, zel::Transform* parent, zel::Vec2 pos, View* view,
                               void (View::*click)()) {
        auto* go = element(name, parent, pos);
        go->add_component<zel::Image>();
        auto* b = go->add_component<zel::Button>();
        b->on_click.add_listener([view, click] { (view->*click)(); }, view);
        return b;
    }

    zel::GameObject* failPanel_ = nullptr;
    zel::GameObject* winPanel_ = nullptr;
    FailView* failView_ = nullptr;
    WinView* winView_ = nullptr;
    zel::Button* shareBtn_ = nullptr;
    zel::Button* lvAdsBtn_ = nullptr;
    zel::Button* entryBtn_ = nullptr;
    zel::Button* homeBtn_ = nullptr;

    std::unique_ptr<zel::World> world_;
    IAdsManager* ads_ = nullptr;
    GameManager* gm_ = nullptr;
    PanelRunScreen* screen_ = nullptr;
    zel::GameObject* canvas_ = nullptr;
    zel::log::Capture log_;

private:
    // Hidden from the start, as in the scene: the view is first enabled by
    // the first crash.
    zel::GameObject* hiddenPanel(const char* name) {
        auto* root = zel::GameObject::create(name, &canvas_->transform());
        root->set_active(false);
        zel::ensure_rect_transform(root)->stretch_to_parent();
        return root;
    }

    void buildFailPanel() {
        failPanel_ = hiddenPanel("FailView");
        zel::Transform* t = &failPanel_->transform();
        auto* v = failPanel_->add_component<FailView>();
        failView_ = v;
        v->m_scoreTxt = text("ScoreTxt", t, {0, 300});
        v->m_scoreMaxTxt = text("ScoreMaxTxt", t, {0, 240});
        v->m_lvTxtWords = text("LvTxtWords", t, {-100, 180});
        v->m_lvTxt = text("LvTxt", t, {0, 180});
        v->m_lvSlider = element("LvSlider", t, {200, 180})->add_component<zel::Slider>();
        auto* ef = element("LvEf", t, {0, 120});
        ef->set_active(false);
        v->m_lvEf = ef;
        v->m_ballSp = element("BallSp", t, {-300, 180})->add_component<zel::Image>();
        v->m_saveBtn = button("SaveBtn", t, {0, 0}, v, &FailView::clickSave);
        lvAdsBtn_ = button("LvAdsBtn", t, {-300, -120}, v, &FailView::clickLvAds);
        v->m_lvAds = lvAdsBtn_->game_object();
        entryBtn_ = button("ZhuanPanBtn", t, {0, -120}, v, &FailView::clickZhuanPan);
        auto* cover = element("ZhuanPanBg", &entryBtn_->transform(), {0, 0})->add_component<zel::Image>();
        cover->raycast_target = false;
        v->m_zhuanPanBg = cover;
        v->m_zhuanPan = winPanel_;
        shareBtn_ = button("ShareBtn", t, {300, -120}, v, &FailView::clickShare);
        v->m_backBtn = button("BackBtn", t, {0, -240}, v, &FailView::clickHome);
    }

    void buildWinPanel() {
        winPanel_ = hiddenPanel("WinView");
        zel::Transform* t = &winPanel_->transform();
        auto* v = winPanel_->add_component<WinView>();
        winView_ = v;
        v->m_zhuanpan = element("ZhuanPan", t, {0, 100}, {300, 300});
        v->m_zhuanBtn = button("ZhuanBtn", t, {0, 100}, v, &WinView::clickZhuan);
        auto* bg = element("AddBg", t, {0, -100});
        bg->set_active(false);
        v->m_addBg = bg;
        v->m_addVal = text("AddVal", &bg->transform(), {0, 0});
        v->m_dblBtn = button("DblBtn", t, {-200, -250}, v, &WinView::clickDblGet);
        homeBtn_ = button("HomeBtn", t, {200, -250}, v, &WinView::clickHome);
    }
};

}  // namespace paneltest
