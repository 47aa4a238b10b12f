#pragma once
// What the host calls to put the ad subsystem in place.
//
//   SetAdsMode(AdsMode::Local);              // from --ads=..., before or after creation
//   SetHostActivity(myWindowHost);           // the window's vibration and quit question
//   OpenAnalyticsLog(zel::data_dir());       // <data dir>/analytics.jsonl
//   CreateAdsManager();                      // in the first scene; survives switches
//   AdsApplicationPause(true / false);       // on focus loss and return
#include <cstdint>
#include <filesystem>
#include <memory>

#include "ads/IAdsManager.h"
#include "ads/standins/AdStage.h"
#include "ads/standins/HostActivity.h"
#include "platform/object.h"

// The behaviour of the stand-in networks; Instant until the host sets it.
void SetAdsMode(AdsMode mode);
AdsMode GetAdsMode();

// Seeds the stand-ins' own draws (load delays, fills), apart from the game's.
void SetAdsSeed(uint64_t seed);

// The window went to (true) or came back from (false) the background;
// nothing happens while no orchestrator lives.
void AdsApplicationPause(bool pause);

// The desktop host behind the stand-in activity; null puts the recorder back.
void SetHostActivity(std::shared_ptr<HostActivity> host);

// Starts writing analytics events to <dir>/analytics.jsonl; false (logged)
// when the folder cannot be used, and events then stay in memory.
bool OpenAnalyticsLog(const std::filesystem::path& dir);

// The overlay and banner a renderer draws, and the close button input presses.
const AdOverlayState& AdOverlay();
const AdBannerState& AdBanner();
bool PressAdClose();

// Advances the stand-in networks once a frame.
class AdStandInDriver : public zel::Component {
public:
    void update() override;
};

// Creates the surviving object "IAdsManager" holding the orchestrator, the
// AndroidHelper and the stand-in driver, in the current world's scene.
// Returns the orchestrator; a second call returns the live one.
IAdsManager* CreateAdsManager();
