#pragma once
// Where the adapters and the bridge find their clients. Each starts as our
// stand-in; a real client replaces it with the matching Set call before the
// orchestrator is created, and nothing else changes.
#include <memory>

#include "ads/clients/AdmobClient.h"
#include "ads/clients/AnalyticsClient.h"
#include "ads/clients/AndroidActivity.h"
#include "ads/clients/VexorClient.h"
#include "ads/clients/VungleClient.h"
#include "engine/base/Singleton.h"

// Ours, made and installed by AdClients::Init (ads/standins/AdStandIns.h).
class AdStandIns;

class AdClients : public Util::Singleton<AdClients> {
public:
    AdClients();
    ~AdClients() override;
    void Init() override;

    IVexorClient& Vexor() { return *vexor_; }
    std::shared_ptr<IAdmobClient> Admob() { return admob_; }
    IVungleClient& Vungle() { return *vungle_; }
    IAnalyticsClient& Analytics() { return *analytics_; }
    // Null when the game runs without a host activity: the bridge then
    // answers every call itself, at once.
    IAndroidActivity* Activity() { return activity_.get(); }

    // A null client puts the stand-in back (except for the activity, where
    // null means no host activity).
    void SetVexor(std::shared_ptr<IVexorClient> client);
    void SetAdmob(std::shared_ptr<IAdmobClient> client);
    void SetVungle(std::shared_ptr<IVungleClient> client);
    void SetAnalytics(std::shared_ptr<IAnalyticsClient> client);
    void SetActivity(std::shared_ptr<IAndroidActivity> activity) { activity_ = std::move(activity); }
    void UseStandInActivity();

    AdStandIns& StandIns() { return *standIns_; }

private:
    std::unique_ptr<AdStandIns> standIns_;
    std::shared_ptr<IVexorClient> vexor_;
    std::shared_ptr<IAdmobClient> admob_;
    std::shared_ptr<IVungleClient> vungle_;
    std::shared_ptr<IAnalyticsClient> analytics_;
    std::shared_ptr<IAndroidActivity> activity_;
};
