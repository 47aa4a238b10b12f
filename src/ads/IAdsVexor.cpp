/*
 * Plays Vexor videos and pays a reward only for the latest rewarded show. Each such show gets a
 * serial that its result handler carries back, and Handle runs only when that serial is still
 * current. The client is fetched from AdClients at each use, so the adapter holds only the
 * callback and the serial.
 */
#include "ads/IAdsVexor.h"

#include <memory>
#include <string>

#include "ads/AdClients.h"
#include "ads/Config.h"
#include "ads/Utility.h"

namespace {
constexpr std::string_view kVideo = "video";
constexpr std::string_view kRewardedVideo = "rewardedVideo";
}  // namespace

// Initialises at most once: an unsupported platform, a client already initialised or an empty game
// ID ends it with a log line.
void IAdsVexor::OnCreate() {
    auto& client = AdClients::Instance().Vexor();
    if (!client.isSupported()) {
        Utility::Log(TAG, "Vexor Ads is not supported on the current runtime platform.");
        return;
    }
    if (client.isInitialized()) {
        Utility::Log(TAG, "Vexor Ads is already initialized.");
        return;
    }
    if (Config::VEXOR_GAME_ID.empty()) {
        Utility::Log(TAG, "The game ID value is not set. A valid game ID is required to initialize Vexor Ads.");
        return;
    }
    client.initialize(Config::VEXOR_GAME_ID, true);
}

bool IAdsVexor::IsReady(IAdType type) {
    auto& client = AdClients::Instance().Vexor();
    switch (type) {
        case IAdType::VIDEO: return client.isReady(kVideo);
        case IAdType::REWARD: return client.isReady(kRewardedVideo);
        default: return false;
    }
}

void IAdsVexor::OnPlayReward(RewardCallback callback) {
    const bool ready = IsReady(IAdType::REWARD);
    Utility::Log(TAG, std::string("OnPlayReward ready:") + BoolText(ready));
    if (!ready) return;
    // The callback belongs to this show alone: a result reported for any
    // other show, or a second result for this one, pays nothing.
    mAction = std::move(callback);
    // If show 2 starts before show 1 reports, the late result carries 1 against a current 2 and is
    // dropped, leaving the callback of show 2 in place.
    const uint64_t serial = ++mShowSerial;
    // Held weakly so that a handler kept by the client does not keep the adapter alive.
    std::weak_ptr<IAds> self = weak_from_this();
    AdClients::Instance().Vexor().show(kRewardedVideo, [self, serial](ShowResult result) {
        auto adapter = std::static_pointer_cast<IAdsVexor>(self.lock());
        if (!adapter) return;
        if (serial != adapter->mShowSerial) {
            Utility::Log(TAG, "Handle " + ToString(result) + " of an earlier show");
            return;
        }
        adapter->Handle(result);
    });
}

void IAdsVexor::Handle(ShowResult result) {
    Utility::Log(TAG, "Handle " + ToString(result));
    // Any result ends the show; only a finished one pays.
    RewardCallback action = std::move(mAction);
    // Emptied before the payout, since the callback may start another show and store its own.
    mAction = nullptr;
    if (result == ShowResult::Finished && action) action(true);
}

void IAdsVexor::OnPlayVideo() {
    const bool ready = IsReady(IAdType::VIDEO);
    Utility::Log(TAG, std::string("OnPlayInterteristal ready:") + BoolText(ready));
    // Shown without a result handler, so a non-rewarded video never reaches Handle.
    if (ready) AdClients::Instance().Vexor().show(kVideo);
}
