#pragma once
// What the Vungle adapter needs from the Vungle client. Each subscription
// adds a handler; all of them are called, in order, for each event.
#include <functional>
#include <string>
#include <string_view>

struct AdFinishedEventArgs {
    bool IsCompletedView = false;
    double TimeWatched = 0;  // seconds
    bool WasCallToActionClicked = false;
};

class IVungleClient {
public:
    virtual ~IVungleClient() = default;
    virtual void init(std::string_view appId) = 0;
    virtual void onAdStartedEvent(std::function<void(const std::string& placementId)> handler) = 0;
    virtual void onAdFinishedEvent(
        std::function<void(const std::string& placementId, const AdFinishedEventArgs& args)> handler) = 0;
    virtual void adPlayableEvent(std::function<void(const std::string& placementId, bool playable)> handler) = 0;
    virtual void onInitializeEvent(std::function<void()> handler) = 0;
    virtual void loadAd(std::string_view placementId) = 0;
    [[nodiscard]] virtual bool isAdvertAvailable(std::string_view placementId) const = 0;
    virtual void playAd(std::string_view placementId) = 0;
};
