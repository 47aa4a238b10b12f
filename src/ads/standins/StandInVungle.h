#pragma once
// A Vungle client of our own: placements load on request and cache again by
// themselves after each play; every play ends with one finished event that
// says whether the view was completed.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ads/clients/VungleClient.h"
#include "ads/standins/StandInNetwork.h"

class StandInVungle : public IVungleClient, public StandInNetwork {
public:
    StandInVungle(std::shared_ptr<AdStage> stage, uint64_t seed) : StandInNetwork("VUNGLE", std::move(stage), seed) {}

    void init(std::string_view appId) override;
    void onAdStartedEvent(std::function<void(const std::string&)> handler) override {
        started_.push_back(std::move(handler));
    }
    void onAdFinishedEvent(std::function<void(const std::string&, const AdFinishedEventArgs&)> handler) override {
        finished_.push_back(std::move(handler));
    }
    void adPlayableEvent(std::function<void(const std::string&, bool)> handler) override {
        playable_.push_back(std::move(handler));
    }
    void onInitializeEvent(std::function<void()> handler) override { initialized_.push_back(std::move(handler)); }
    void loadAd(std::string_view placementId) override { Load(std::string(placementId)); }
    [[nodiscard]] bool isAdvertAvailable(std::string_view placementId) const override { return Ready(placementId); }
    void playAd(std::string_view placementId) override;

    // Placements whose overlay reads as rewarded.
    void SetRewardedPlacement(const std::string& placementId) { rewarded_.insert(placementId); }
    [[nodiscard]] const std::string& AppId() const { return appId_; }

    // Raises the finished event as the client would, for tests of late or
    // repeated reports.
    void EmitFinished(const std::string& placementId, const AdFinishedEventArgs& args);

protected:
    void OnInitialized() override;
    void OnLoadEnded(const std::string& slot, bool filled) override;

private:
    std::vector<std::function<void(const std::string&)>> started_;
    std::vector<std::function<void(const std::string&, const AdFinishedEventArgs&)>> finished_;
    std::vector<std::function<void(const std::string&, bool)>> playable_;
    std::vector<std::function<void()>> initialized_;
    std::set<std::string> rewarded_;
    std::string appId_;
};
