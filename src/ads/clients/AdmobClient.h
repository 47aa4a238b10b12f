#pragma once
// What the AdMob adapter needs from the AdMob client. Handlers receive an
// event name and a message; the names are those in AdmobEvents. A rewarded
// show ends with closed or failed-to-show; a watched one reports rewarded
// before it closes, and a client that rewards after closing loses the reward.
#include <functional>
#include <string>
#include <string_view>

namespace AdmobEvents {
inline constexpr std::string_view kRewardLoaded = "onRewardedVideoAdLoaded";
inline constexpr std::string_view kRewardFailedToLoad = "onRewardedVideoAdFailedToLoad";
inline constexpr std::string_view kRewardOpened = "onRewardedVideoAdOpened";
inline constexpr std::string_view kRewardStarted = "onRewardedVideoStarted";
inline constexpr std::string_view kRewarded = "onRewarded";
inline constexpr std::string_view kRewardFailedToShow = "onRewardedVideoAdFailedToShow";
inline constexpr std::string_view kRewardClosed = "onRewardedVideoAdClosed";
inline constexpr std::string_view kAdLoaded = "onAdLoaded";
inline constexpr std::string_view kAdFailedToLoad = "onAdFailedToLoad";
inline constexpr std::string_view kAdOpened = "onAdOpened";
inline constexpr std::string_view kAdFailedToShow = "onAdFailedToShow";
inline constexpr std::string_view kAdClosed = "onAdClosed";
}  // namespace AdmobEvents

using AdmobEventHandler = std::function<void(const std::string& eventName, const std::string& msg)>;

struct AdProperties {
    bool isTesting = false;
    bool isForChildDirectedTreatment = false;
    bool isAppMuted = false;
};

enum class AdSize { Banner, LargeBanner, MediumRectangle, SmartBanner };
enum class AdPosition { TOP_LEFT, TOP_CENTER, TOP_RIGHT, CENTER, BOTTOM_LEFT, BOTTOM_CENTER, BOTTOM_RIGHT };

class IAdmobClient {
public:
    virtual ~IAdmobClient() = default;
    // One handler per kind; a later call replaces the earlier handler.
    virtual void setRewardVideoEventHandler(AdmobEventHandler handler) = 0;
    virtual void setInterstitialEventHandler(AdmobEventHandler handler) = 0;
    virtual void setBannerEventHandler(AdmobEventHandler handler) = 0;
    virtual void initSDK(std::string_view appId, const AdProperties& properties) = 0;
    virtual void loadRewardedVideo(std::string_view unitId) = 0;
    virtual void loadInterstitial(std::string_view unitId) = 0;
    [[nodiscard]] virtual bool isRewardedVideoReady() const = 0;
    [[nodiscard]] virtual bool isInterstitialReady() const = 0;
    virtual void showRewardedVideo() = 0;
    virtual void showInterstitial() = 0;
    virtual void showBannerRelative(std::string_view unitId, AdSize size, AdPosition position, int marginY,
                                    std::string_view instanceName) = 0;
    virtual void removeBanner(std::string_view instanceName) = 0;
};
