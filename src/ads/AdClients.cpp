#include "ads/AdClients.h"

#include "ads/AndroidHelper.h"
#include "ads/Config.h"
#include "ads/standins/AdStandIns.h"

// Defined here because the header only forward-declares AdStandIns, and unique_ptr needs the
// complete type to delete it.
AdClients::AdClients() = default;
AdClients::~AdClients() = default;

void AdClients::Init() {
    standIns_ = std::make_unique<AdStandIns>(AdsMode::Instant);
    standIns_->Vungle().SetRewardedPlacement(std::string(Config::VUNGLE_REWARD_ID));
    // The stand-in activity answers the bridge the way the Android one does.
    standIns_->Activity().SetReply(&AndroidHelper::SendMessage);
    SetVexor(nullptr);
    SetAdmob(nullptr);
    SetVungle(nullptr);
    SetAnalytics(nullptr);
    UseStandInActivity();
}

void AdClients::SetVexor(std::shared_ptr<IVexorClient> client) {
    vexor_ = client ? std::move(client) : std::shared_ptr<IVexorClient>(standIns_->VexorShared());
}

void AdClients::SetAdmob(std::shared_ptr<IAdmobClient> client) {
    admob_ = client ? std::move(client) : std::shared_ptr<IAdmobClient>(standIns_->AdmobShared());
}

void AdClients::SetVungle(std::shared_ptr<IVungleClient> client) {
    vungle_ = client ? std::move(client) : std::shared_ptr<IVungleClient>(standIns_->VungleShared());
}

void AdClients::SetAnalytics(std::shared_ptr<IAnalyticsClient> client) {
    analytics_ = client ? std::move(client) : std::shared_ptr<IAnalyticsClient>(standIns_->AnalyticsShared());
}

// Needs its own call, since SetActivity stores a null as it is.
void AdClients::UseStandInActivity() { activity_ = standIns_->ActivityShared(); }
