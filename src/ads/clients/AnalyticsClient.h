#pragma once
// What the orchestrator needs from the app-events analytics client.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using EventParams = std::map<std::string, nlohmann::json>;

class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // onHideGame receives whether the game is being shown again.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                             const EventParams& parameters) = 0;
};
