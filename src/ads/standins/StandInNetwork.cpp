/*
 * Simulates an ad network as a set of named slots that move from empty through loading to ready,
 * and back to empty when shown. Tick drives the timed steps: it runs deferred reports, completes
 * initialisation, releases loads that waited for it, then finishes loads whose time has come.
 * Finish decides whether a load fills and tells the subclass through OnLoadEnded, while BeginShow
 * hands a ready slot to the shared stage. With no delay a load finishes inside Load itself, so
 * subclass hooks can run before the request returns.
 */
#include "ads/standins/StandInNetwork.h"

#include <algorithm>
#include <utility>

#include "platform/time.h"

StandInSettings StandInSettings::ForMode(AdsMode mode, bool selfReload) {
    StandInSettings s;
    switch (mode) {
        case AdsMode::Offline:
            s.fillRate = 0;
            s.offline = true;
            s.reloadsByItself = false;
            break;
        case AdsMode::Instant:
            // Instant keeps the defaults: no delays, certain fills and automatic reloads.
            // selfReload matters only in Local.
            break;
        case AdsMode::Local:
            s.initDelay = 0.5;
            s.loadDelayMin = 1.0;
            s.loadDelayMax = 2.0;
            s.showSeconds = 5.0;
            s.retryDelay = 10.0;
            s.reloadsByItself = selfReload;
            break;
    }
    return s;
}

StandInNetwork::StandInNetwork(std::string network, std::shared_ptr<AdStage> stage, uint64_t seed)
    : stage_(std::move(stage)), network_(std::move(network)), rng_(seed) {}

void StandInNetwork::Configure(const StandInSettings& settings) {
    settings_ = settings;
    for (auto& [name, slot] : slots_) {
        if (settings_.offline) {
            slot.state = SlotState::Empty;
            continue;
        }
        // Ready slots and running loads are kept, the latter with the finish time drawn under the
        // old settings. everRequested survives going offline, which is how emptied slots load
        // again afterwards.
        if (slot.everRequested && slot.state == SlotState::Empty) Load(name);
    }
}

void StandInNetwork::ScriptLoads(const std::string& slot, std::vector<bool> fills) {
    auto& s = slots_[slot];
    // Replaces any unused script. A slot created here is not marked as requested, so Configure
    // does not load it.
    s.scriptedFills.assign(fills.begin(), fills.end());
}

void StandInNetwork::ScriptShows(std::vector<ShowOutcome> outcomes) {
    scriptedShows_.assign(outcomes.begin(), outcomes.end());
}

void StandInNetwork::SetReady(const std::string& slot, bool ready) {
    auto& s = slots_[slot];
    // Marking the slot as requested means a later Configure reloads it if it is empty. OnLoadEnded
    // is not called.
    s.everRequested = true;
    s.state = ready ? SlotState::Ready : SlotState::Empty;
}

bool StandInNetwork::Ready(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it != slots_.end() && it->second.state == SlotState::Ready && !settings_.offline;
}

bool StandInNetwork::Loading(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it != slots_.end() && (it->second.state == SlotState::Loading || it->second.state == SlotState::Waiting);
}

int64_t StandInNetwork::LoadsStarted(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? 0 : it->second.loads;
}

int64_t StandInNetwork::ShowsStarted(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? 0 : it->second.shows;
}

double StandInNetwork::DrawDelay() {
    // Equal bounds return without drawing, which leaves the random sequence untouched.
    if (settings_.loadDelayMax <= settings_.loadDelayMin) return settings_.loadDelayMin;
    std::uniform_real_distribution<double> d(settings_.loadDelayMin, settings_.loadDelayMax);
    return d(rng_);
}

void StandInNetwork::StartInit() {
    if (initStarted_) return;
    initStarted_ = true;
    // Even without a delay the client reports from the frame loop, after
    // its caller has had the chance to subscribe.
    initAt_ = zel::time().unscaled_time + settings_.initDelay;
}

void StandInNetwork::Load(const std::string& slot) {
    auto& s = slots_[slot];
    s.everRequested = true;
    // A request for a waiting, loading or ready slot is dropped, so repeated calls neither add to
    // the count nor produce another report.
    if (s.state != SlotState::Empty) return;
    if (!initialized_) {
        s.state = SlotState::Waiting;
        return;
    }
    s.state = SlotState::Loading;
    ++s.loads;
    const double now = zel::time().unscaled_time;
    const double delay = DrawDelay();
    s.readyAt = now + delay;
    if (delay <= 0) Finish(slot, s, now);
}

void StandInNetwork::Finish(const std::string& slot, Slot& s, double now) {
    bool fill;
    if (!s.scriptedFills.empty()) {
        // A scripted result is used up even when offline, where the check further down still turns
        // it into no fill.
        fill = s.scriptedFills.front();
        s.scriptedFills.pop_front();
    } else if (settings_.offline) {
        fill = false;
    } else {
        std::uniform_real_distribution<double> d(0.0, 1.0);
        // Draws lie in [0, 1), so a rate of 0 never fills; a rate of 1 skips the draw.
        fill = settings_.fillRate >= 1.0 || d(rng_) < settings_.fillRate;
    }
    if (settings_.offline) fill = false;
    s.state = fill ? SlotState::Ready : SlotState::Empty;
    // Retries always wait for a later tick, so a network that never fills
    // cannot spin inside one frame.
    if (!fill && settings_.reloadsByItself && !settings_.offline) {
        s.state = SlotState::Loading;
        ++s.loads;
        // In Local with reloading on, a miss at 100 s and a drawn delay of 1.5 s gives 100 + 10 +
        // 1.5 = 111.5 s.
        s.readyAt = now + settings_.retryDelay + DrawDelay();
        s.readyAt = std::max(s.readyAt, now + 1e-6);
    }
    // Called last, once the slot's state is settled, so a subclass can override it, as the AdMob
    // banner does by emptying its slot.
    OnLoadEnded(slot, fill);
}

bool StandInNetwork::BeginShow(const std::string& slot, bool rewarded, std::function<void()> onOpen,
                               std::function<void(ShowOutcome, double)> onEnd) {
    if (!Ready(slot) || stage_->Busy()) return false;
    AdStage::Show show;
    show.network = network_;
    show.placement = slot;
    show.rewarded = rewarded;
    show.duration = settings_.showSeconds;
    // A scripted outcome is taken only after the checks above pass, so a refused show does not use
    // one up.
    if (!scriptedShows_.empty()) {
        show.scripted = scriptedShows_.front();
        scriptedShows_.pop_front();
    }
    show.onOpen = std::move(onOpen);
    show.onEnd = [this, slot, onEnd = std::move(onEnd)](ShowOutcome outcome, double watched) {
        if (onEnd) onEnd(outcome, watched);
        // The reload follows the caller's end report because it may finish at once, and its loaded
        // event would otherwise precede the close. The lambda holds a plain this, so the network
        // must outlive the show.
        if (settings_.reloadsByItself && !settings_.offline) Load(slot);
    };
    auto& s = slots_[slot];
    s.state = SlotState::Empty;
    ++s.shows;
    stage_->Begin(std::move(show));
    return true;
}

void StandInNetwork::Defer(std::function<void()> fn) {
    // Stamped with the current frame: work deferred in frame 7 runs in the tick of frame 8, even
    // if frame 7 has yet to tick.
    deferred_.push_back({zel::time().frame_count, std::move(fn)});
}

void StandInNetwork::Tick() {
    const auto& t = zel::time();
    const double now = t.unscaled_time;

    // Due entries are moved out before any runs, as a callback may call Defer and change deferred_
    // during the walk.
    std::vector<Deferred> due;
    for (auto it = deferred_.begin(); it != deferred_.end();) {
        if (it->afterFrame < t.frame_count) {
            due.push_back(std::move(*it));
            it = deferred_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : due) d.fn();

    if (initStarted_ && !initialized_ && now >= initAt_) {
        // Set before the waiting loads are released, or Load would put them straight back to
        // waiting.
        initialized_ = true;
        OnInitialized();
        for (auto& [name, slot] : slots_)
            if (slot.state == SlotState::Waiting) {
                // Load ignores slots that are not empty, so the waiting state has to be cleared
                // first.
                slot.state = SlotState::Empty;
                Load(name);
            }
    }

    std::vector<std::string> names;
    for (auto& [name, slot] : slots_)
        if (slot.state == SlotState::Loading && now >= slot.readyAt) names.push_back(name);
    for (auto& name : names) {
        auto it = slots_.find(name);
        // Checked again because a handler run by an earlier Finish may have emptied this slot or
        // started it on a new load.
        if (it != slots_.end() && it->second.state == SlotState::Loading && now >= it->second.readyAt)
            Finish(name, it->second, now);
    }
}
