#include "ads/AdsSetup.h"

#include "ads/AdClients.h"
#include "ads/AndroidHelper.h"
#include "ads/standins/AdStageView.h"
#include "ads/standins/AdStandIns.h"
#include "platform/log.h"

void SetAdsMode(AdsMode mode) { AdClients::Instance().StandIns().SetMode(mode); }

AdsMode GetAdsMode() { return AdClients::Instance().StandIns().Mode(); }

void SetAdsSeed(uint64_t seed) { AdClients::Instance().StandIns().Seed(seed); }

void AdsApplicationPause(bool pause) {
    if (IAdsManager* ads = IAdsManager::instance.get()) ads->OnApplicationPause(pause);
}

void SetHostActivity(std::shared_ptr<HostActivity> host) {
    auto& standIns = AdClients::Instance().StandIns();
    // Null is swapped for the recorder here, so SetHost is not handed an empty pointer.
    if (!host) host = standIns.RecorderShared();
    standIns.Activity().SetHost(std::move(host));
}

bool OpenAnalyticsLog(const std::filesystem::path& dir) { return AdClients::Instance().StandIns().Analytics().Open(dir); }

const AdOverlayState& AdOverlay() { return AdClients::Instance().StandIns().Stage().Overlay(); }

const AdBannerState& AdBanner() { return AdClients::Instance().StandIns().Stage().Banner(); }

bool PressAdClose() { return AdClients::Instance().StandIns().Stage().PressClose(); }

void AdStandInDriver::update() { AdClients::Instance().StandIns().Tick(); }

IAdsManager* CreateAdsManager() {
    if (IAdsManager* live = IAdsManager::instance.get()) return live;
    auto* go = zel::GameObject::create("IAdsManager");
    go->dont_destroy_on_load();
    go->add_component<AdStandInDriver>();
    go->add_component<AndroidHelper>();
    // A child, so the drawn ads live and survive exactly as the orchestrator does.
    AdStageView::Create(&go->transform(), []() -> AdStage& { return AdClients::Instance().StandIns().Stage(); });
    return go->add_component<IAdsManager>();
}
