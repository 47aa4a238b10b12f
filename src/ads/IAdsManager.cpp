/*
 * Chooses which ad network serves each request and decides whether the request may go out yet.
 * awake builds the adapters and their order, start then asks them to load and puts up the banner,
 * and update repeats the banner on a frame count. Reward, video and interstitial requests pass
 * through Choose, so they share one order and one set of run counters. Video and interstitial also
 * share one timestamp, which reward requests neither read nor set.
 */
#include "ads/IAdsManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "ads/AdClients.h"
#include "ads/Config.h"
#include "ads/IAdsGoogle.h"
#include "ads/IAdsVexor.h"
#include "ads/IAdsVungle.h"
#include "ads/Utility.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace {

constexpr std::array<std::string_view, 7> kPermissions{
    "android.permission.INTERNET",
    "android.permission.ACCESS_NETWORK_STATE",
    "android.permission.READ_PHONE_STATE",
    "android.permission.ACCESS_FINE_LOCATION",
    "android.permission.ACCESS_COARSE_LOCATION",
    "android.permission.READ_EXTERNAL_STORAGE",
    "android.permission.WRITE_EXTERNAL_STORAGE",
};

// Saving and loading both build their key here; changing it would orphan tallies already stored.
std::string counter_key(IAdType type) { return "ads_" + ToString(type); }

}  // namespace

void IAdsManager::awake() {
    RequestPermission();
    instance.reset(this);
    Register(std::make_shared<IAdsVexor>(Config::VEXOR_COUNT));
    Register(std::make_shared<IAdsGoogle>(Config::GOOGLE_COUNT));
    Register(std::make_shared<IAdsVungle>(Config::VUNGLE_COUNT));
    // The order comes from AD_ORDER, not from the registrations above; a network without an
    // adapter is left out.
    mAdOrder.clear();
    for (AdsType t : AD_ORDER)
        if (auto it = mAdsSdk.find(t); it != mAdsSdk.end()) mAdOrder.push_back(it->second);
}

// The adapter must already be held by a shared_ptr, because OnCreate may call weak_from_this, as
// Vungle's does.
void IAdsManager::Register(std::shared_ptr<IAds> ads) {
    ads->OnCreate();
    auto& slot = mAdsSdk[ads->GetSdk()];
    // A second adapter for the same network replaces the first in both containers, so start and
    // on_destroy no longer reach the old one.
    if (slot) std::erase(mRegistration, slot);
    slot = ads;
    mRegistration.push_back(std::move(ads));
}

void IAdsManager::RequestPermission() {
    IAndroidActivity* activity = AdClients::Instance().Activity();
    if (!activity) return;
    for (auto permission : kPermissions)
        if (!activity->HasUserAuthorizedPermission(permission)) activity->RequestUserPermission(permission);
}

void IAdsManager::start() {
    auto& analytics = AdClients::Instance().Analytics();
    if (analytics.IsInitialized()) {
        analytics.ActivateApp();
    } else {
        // The callbacks may run after this component is gone, so they hold a Ref and test it
        // instead of capturing this.
        zel::Ref<IAdsManager> self(this);
        analytics.Init(
            [self] {
                if (auto* m = self.get()) m->OnFBInitComplete();
            },
            [self](bool shown) {
                if (auto* m = self.get()) m->OnFBHideVexor(shown);
            });
    }
    for (auto& ads : mRegistration) ads->OnRequest();
    PlayBannerAd();
}

void IAdsManager::OnFBInitComplete() {
    auto& analytics = AdClients::Instance().Analytics();
    // Completion alone is not taken as success, so the state is asked again before activating.
    if (!analytics.IsInitialized()) {
        Utility::Log(TAG, "Failed to Initialize the Facebook SDK");
        return;
    }
    analytics.ActivateApp();
    Utility::Log(TAG, "facebook sdk init success");
}

void IAdsManager::update() {
    ++mLoopCount;
    // With 1000 and 500 this holds on updates 500, 1500, 2500 and so on.
    if (mLoopCount % kBannerEvery == kBannerPhase) PlayBannerAd();
}

void IAdsManager::on_destroy() {
    for (auto& ads : mRegistration) ads->OnDestroy();
    if (instance.get() == this) instance.reset();
}

// Only a resume that follows a recorded pause asks for an interstitial; a second resume in a row
// does nothing.
void IAdsManager::OnApplicationPause(bool pause) {
    Utility::Log(TAG, std::string("OnApplicationPause ") + BoolText(pause) + ":" + BoolText(mPause));
    if (pause) {
        mPause = true;
    } else if (mPause) {
        mPause = false;
        PlayInterteristalAd();
    }
}

// An ad at 100 s with a 60 s gap blocks until 160 s, and at exactly 160 the next may go.
bool IAdsManager::Paced(double gap) const {
    return mInterteristalTime > 0 && zel::time().time < mInterteristalTime + gap;
}

// Takes the first adapter in mAdOrder that is ready and has run left, and counts the request
// before the show begins. A network passed over keeps its place and count. With a count of 2, the
// second pick brings the index to 2, so it returns to 0 and the network moves to the tail: A, B, C
// becomes B, C, A.
IAds* IAdsManager::Choose(IAdType kind, std::string_view name) {
    IAds* chosen = nullptr;
    for (auto& ads : mAdOrder) {
        Utility::Log(TAG, std::string(name) + " " + ToString(ads->GetSdk()) + ":" + std::to_string(ads->GetIndex()) +
                              "/" + std::to_string(ads->GetCount()));
        if (ads->IsReady(kind) && ads->HasCount()) {
            chosen = ads.get();
            break;
        }
    }
    if (!chosen) return nullptr;
    chosen->IncreseIndex();
    if (chosen->GetIndex() >= chosen->GetCount()) {
        Utility::Log(TAG, std::string(name) + " reset " + ToString(chosen->GetSdk()));
        chosen->ResetIndex();
        auto it = std::find_if(mAdOrder.begin(), mAdOrder.end(), [&](auto& a) { return a.get() == chosen; });
        auto held = *it;
        mAdOrder.erase(it);
        mAdOrder.push_back(std::move(held));
    }
    return chosen;
}

bool IAdsManager::PlayRewardAd(RewardCallback callback) {
    // Whatever the network reports, the caller hears about a show once.
    RewardCallback once;
    if (callback) {
        // Copies of the std::function share this flag through the pointer, so one firing silences
        // them all. It is set before the call, so a callback that re-enters finds it spent.
        auto fired = std::make_shared<bool>(false);
        once = [fired, callback = std::move(callback)](bool ok) {
            if (*fired) return;
            *fired = true;
            callback(ok);
        };
    }
    IAds* ads = Choose(IAdType::REWARD, "PlayRewardAd");
    if (!ads) {
        if (once) once(false);
        return false;
    }
    ads->OnPlayReward(std::move(once));
    return true;
}

bool IAdsManager::PlayVideoAd() {
    // Tested before Choose, so a paced-out request does not use up a network's run.
    if (Paced(kVideoGapSeconds)) return false;
    IAds* ads = Choose(IAdType::VIDEO, "PlayVideoAd");
    if (!ads) return false;
    mInterteristalTime = zel::time().time;
    ads->OnPlayVideo();
    return true;
}

bool IAdsManager::PlayInterteristalAd() {
    if (Paced(kInterstitialGapSeconds)) return false;
    IAds* ads = Choose(IAdType::INTERSTITIAL, "PlayInterteristalAd");
    if (!ads) return false;
    // PlayVideoAd writes the same stamp: a video at 100 s holds interstitials until 160 s, while
    // an interstitial at 100 s holds videos only until 110 s.
    mInterteristalTime = zel::time().time;
    ads->OnPlayInterteristal();
    return true;
}

void IAdsManager::PlayBannerAd() {
    Utility::Log(TAG, "PlayBannerAd");
    // The banner bypasses the order, the run counters and the pacing.
    if (auto it = mAdsSdk.find(AdsType::GOOGLE); it != mAdsSdk.end()) it->second->OnPlayBanner();
}

void IAdsManager::logEvent(std::string_view eventname, const EventParams& parameters) {
    AdClients::Instance().Analytics().LogAppEvent(eventname, std::nullopt, parameters);
}

std::string IAdsManager::TodayStamp() {
    const std::time_t now = static_cast<std::time_t>(zel::time().local_seconds());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[3 * 11 + 1];  // room for any int in each field, so no stamp is ever cut short
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 print as 20240305.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

void IAdsManager::SaveAdCount(IAdType type) {
    const std::string key = counter_key(type);
    // Each call appends one stamp, and earlier days stay in the string.
    zel::prefs().set_string(key, zel::prefs().get_string(key) + TodayStamp() + ",");
}

int IAdsManager::LoadAdCount(IAdType type) const {
    const std::string stored = zel::prefs().get_string(counter_key(type));
    if (stored.empty()) return 0;
    const std::string today = TodayStamp();
    int n = 0;
    std::stringstream parts(stored);
    std::string part;
    // The trailing comma yields no extra part: "20240304,20240305,20240305," read on 20240305
    // gives 2.
    while (std::getline(parts, part, ','))
        if (part == today) ++n;
    return n;
}

std::vector<AdsType> IAdsManager::Order() const {
    std::vector<AdsType> out;
    for (auto& a : mAdOrder) out.push_back(a->GetSdk());
    return out;
}

// The pointer is borrowed; mAdsSdk keeps ownership.
IAds* IAdsManager::Sdk(AdsType type) const {
    auto it = mAdsSdk.find(type);
    return it == mAdsSdk.end() ? nullptr : it->second.get();
}
