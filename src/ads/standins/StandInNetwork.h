#pragma once
// The common behaviour of the stand-in ad networks: an initialisation step,
// per-placement loads that fill after a delay (or fail to), readiness, and
// shows on the shared stage. Everything advances from Tick(), which the
// frame loop calls; nothing here waits.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ads/standins/AdStage.h"

struct StandInSettings {
    double fillRate = 1.0;      // chance that a load fills
    double initDelay = 0;       // seconds until initialisation completes
    double loadDelayMin = 0;    // seconds a load takes, drawn uniformly
    double loadDelayMax = 0;
    double showSeconds = 0;     // countdown of a shown ad; 0 ends it on the next frame
    double retryDelay = 0;      // wait after a load that did not fill, when reloading by itself
    bool reloadsByItself = true;  // loads again after a show and after a load that did not fill
    bool offline = false;         // nothing ever fills

    // selfReload: whether the network's client reloads after a show in
    // normal (local) play.
    static StandInSettings ForMode(AdsMode mode, bool selfReload);
};

class StandInNetwork {
public:
    // The stage is shared: a client kept alive by an adapter keeps its screen state too.
    StandInNetwork(std::string network, std::shared_ptr<AdStage> stage, uint64_t seed);
    virtual ~StandInNetwork() = default;
    StandInNetwork(const StandInNetwork&) = delete;
    StandInNetwork& operator=(const StandInNetwork&) = delete;

    const std::string& Network() const { return network_; }
    // Takes new settings; a slot that has been asked for before is loaded
    // again under them (going offline empties every slot).
    void Configure(const StandInSettings& settings);
    StandInSettings& Settings() { return settings_; }
    void Seed(uint64_t seed) { rng_.seed(seed); }

    // Whether each of the next loads of slot fills, overriding the fill rate.
    void ScriptLoads(const std::string& slot, std::vector<bool> fills);
    // How each of the next shows ends, overriding the countdown and the close button.
    void ScriptShows(std::vector<ShowOutcome> outcomes);
    // Makes slot ready or empty at once, as if a load had just filled or a
    // show had used it. Forcing it empty also stops a load in progress.
    void SetReady(const std::string& slot, bool ready);

    [[nodiscard]] bool Initialized() const { return initialized_; }
    [[nodiscard]] bool Ready(std::string_view slot) const;
    [[nodiscard]] bool Loading(std::string_view slot) const;
    [[nodiscard]] int64_t LoadsStarted(std::string_view slot) const;
    [[nodiscard]] int64_t ShowsStarted(std::string_view slot) const;

    void Tick();

protected:
    enum class SlotState { Empty, Waiting, Loading, Ready };
    struct Slot {
        SlotState state = SlotState::Empty;
        double readyAt = 0;
        bool everRequested = false;
        std::deque<bool> scriptedFills;
        int64_t loads = 0;
        int64_t shows = 0;
    };

    // The client's own initialisation; loads asked for before it completes wait.
    void StartInit();
    // Starts a load unless the slot is loading or ready.
    void Load(const std::string& slot);
    // Takes a ready slot onto the stage. False (nothing shown) when the slot
    // is not ready or another ad is on screen.
    bool BeginShow(const std::string& slot, bool rewarded, std::function<void()> onOpen,
                   std::function<void(ShowOutcome, double)> onEnd);
    // Runs fn on the next frame's tick: clients report asynchronously.
    void Defer(std::function<void()> fn);

    virtual void OnInitialized() {}
    virtual void OnLoadEnded(const std::string& slot, bool filled) {}

    std::shared_ptr<AdStage> stage_;

private:
    void Finish(const std::string& slot, Slot& s, double now);
    double DrawDelay();

    std::string network_;
    StandInSettings settings_;
    std::map<std::string, Slot, std::less<>> slots_;
    std::deque<ShowOutcome> scriptedShows_;
    struct Deferred {
        uint64_t afterFrame;
        std::function<void()> fn;
    };
    std::vector<Deferred> deferred_;
    std::mt19937_64 rng_;
    bool initStarted_ = false;
    bool initialized_ = false;
    double initAt_ = 0;
};
