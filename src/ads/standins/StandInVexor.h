#pragma once
// A Vexor client of our own: it preloads its two placements as soon as it is
// initialised and again after each show, and reports a show's result once.
#include <string>

#include "ads/clients/VexorClient.h"
#include "ads/standins/StandInNetwork.h"

class StandInVexor : public IVexorClient, public StandInNetwork {
public:
    static constexpr const char* kVideo = "video";
    static constexpr const char* kRewardedVideo = "rewardedVideo";

    StandInVexor(std::shared_ptr<AdStage> stage, uint64_t seed) : StandInNetwork("VEXOR", std::move(stage), seed) {}

    [[nodiscard]] bool isSupported() const override { return supported_; }
    [[nodiscard]] bool isInitialized() const override { return Initialized(); }
    void initialize(std::string_view gameId, bool testMode) override;
    [[nodiscard]] bool isReady(std::string_view placementId) const override { return Ready(placementId); }
    void show(std::string_view placementId, std::function<void(ShowResult)> resultCallback = {}) override;

    void SetSupported(bool supported) { supported_ = supported; }
    [[nodiscard]] const std::string& GameId() const { return gameId_; }
    [[nodiscard]] bool TestMode() const { return testMode_; }
    [[nodiscard]] int InitializeCalls() const { return initializeCalls_; }

protected:
    void OnInitialized() override;

private:
    bool supported_ = true;
    std::string gameId_;
    bool testMode_ = false;
    int initializeCalls_ = 0;
};
