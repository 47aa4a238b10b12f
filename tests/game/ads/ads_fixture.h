#pragma once
// A world with the orchestrator on its surviving object, driven frame by
// frame through the stand-in networks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdClients.h"
#include "ads/AdsSetup.h"
#include "ads/standins/AdStandIns.h"
#include "ads/Config.h"
#include "ads/IAdsManager.h"
#include "platform/log.h"
#include "progress/AchieveManager.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "engine/base/Singleton.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

class AdsTest : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        fresh_process();
        AchieveManager::CountWatchedAds();
        world_ = std::make_unique<zel::World>();
    }
    void TearDown() override {
        world_.reset();
        fresh_process();
    }

    AdStandIns& standIns() { return AdClients::Instance().StandIns(); }
    zel::World& world() { return *world_; }

    // Creates the orchestrator under the given mode and runs its first frame.
    IAdsManager* start(AdsMode mode = AdsMode::Instant) {
        SetAdsMode(mode);
        IAdsManager* m = CreateAdsManager();
        frame();
        return m;
    }
    void frame(float dt = kFrame) { world_->frame(dt); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world_->frame(dt);
    }
    void seconds(double s, float dt = kFrame) {
        const double until = zel::time().unscaled_time + s;
        while (zel::time().unscaled_time + 1e-9 < until) world_->frame(dt);
    }

    // Every placement of one network ready, or none of them.
    void setNetworkReady(AdsType type, bool ready) {
        auto& s = standIns();
        switch (type) {
            case AdsType::VEXOR:
                s.Vexor().SetReady(StandInVexor::kVideo, ready);
                s.Vexor().SetReady(StandInVexor::kRewardedVideo, ready);
                break;
            case AdsType::GOOGLE:
                s.Admob().SetReady(StandInAdmob::kRewarded, ready);
                s.Admob().SetReady(StandInAdmob::kInterstitial, ready);
                break;
            case AdsType::VUNGLE:
                s.Vungle().SetReady(std::string(Config::VUNGLE_REWARD_ID), ready);
                s.Vungle().SetReady(std::string(Config::VUNGLE_INTERSTITIAL_ID), ready);
                break;
            default: break;
        }
    }

    // The network whose ad is on screen, NONE when there is none.
    AdsType onScreen() {
        const auto& o = AdOverlay();
        if (!o.visible) return AdsType::NONE;
        for (AdsType t : {AdsType::VEXOR, AdsType::GOOGLE, AdsType::VUNGLE})
            if (ToString(t) == o.network) return t;
        return AdsType::NONE;
    }

    // Ad lines are error-level by design; keep them out of the test output.
    zel::log::Capture quiet_;
    std::unique_ptr<zel::World> world_;
};
