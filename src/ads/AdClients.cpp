#include "ads/AdClients.h"

void AdClients::Init() {
    standIns_ = std::make_unique<AdStandIns>(AdsMode::Instant);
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
