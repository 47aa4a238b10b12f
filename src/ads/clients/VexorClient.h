#pragma once
// What the Vexor adapter needs from the Vexor video-ad client. The client
// preloads its placements by itself once initialised.
#include <functional>
#include <string>
#include <string_view>

enum class ShowResult { Failed, Skipped, Finished };
std::string ToString(ShowResult result);

class IVexorClient {
public:
    virtual ~IVexorClient() = default;
    [[nodiscard]] virtual bool isSupported() const = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool isReady(std::string_view placementId) const = 0;
    // The result callback, when given, is called once when the show ends,
    // from the frame loop.
    virtual void show(std::string_view placementId, std::function<void(ShowResult)> resultCallback = {}) = 0;
};
