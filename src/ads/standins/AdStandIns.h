#pragma once
// Our own clients for the three ad networks, the analytics client and the
// host activity, with the screen state they share. The mode decides how the
// networks behave:
//   Offline  nothing ever fills; every ad request is refused at once.
//   Instant  everything is ready at once and a shown ad completes on the next frame.
//   Local    loads take a second or two, a shown ad is a full-screen overlay
//            with a countdown and a close button that skips it, and the
//            banner strip sits at the bottom of the screen.
#include <cstdint>
#include <memory>

#include "ads/standins/AdStage.h"
#include "ads/standins/AnalyticsLog.h"
#include "ads/standins/DesktopActivity.h"
#include "ads/standins/HostActivity.h"
#include "ads/standins/StandInAdmob.h"
#include "ads/standins/StandInVexor.h"
#include "ads/standins/StandInVungle.h"

class AdStandIns {
public:
    explicit AdStandIns(AdsMode mode = AdsMode::Instant, uint64_t seed = 0x2d5e1f);

    // Reconfigures every network; placements asked for before load again
    // under the new mode.
    void SetMode(AdsMode mode);
    [[nodiscard]] AdsMode Mode() const { return mode_; }
    void Seed(uint64_t seed);

    // Once per frame, from the frame loop; a second call in the same frame does nothing.
    void Tick();

    AdStage& Stage() { return *stage_; }
    StandInVexor& Vexor() { return *vexor_; }
    StandInAdmob& Admob() { return *admob_; }
    StandInVungle& Vungle() { return *vungle_; }
    AnalyticsLog& Analytics() { return *analytics_; }
    DesktopActivity& Activity() { return *activity_; }
    RecordingHostActivity& Recorder() { return *recorder_; }

    std::shared_ptr<StandInVexor> VexorShared() { return vexor_; }
    std::shared_ptr<StandInAdmob> AdmobShared() { return admob_; }
    std::shared_ptr<StandInVungle> VungleShared() { return vungle_; }
    std::shared_ptr<AnalyticsLog> AnalyticsShared() { return analytics_; }
    std::shared_ptr<DesktopActivity> ActivityShared() { return activity_; }
    std::shared_ptr<RecordingHostActivity> RecorderShared() { return recorder_; }

private:
    AdsMode mode_;
    std::shared_ptr<AdStage> stage_ = std::make_shared<AdStage>();
    std::shared_ptr<StandInVexor> vexor_;
    std::shared_ptr<StandInAdmob> admob_;
    std::shared_ptr<StandInVungle> vungle_;
    std::shared_ptr<AnalyticsLog> analytics_;
    std::shared_ptr<RecordingHostActivity> recorder_;
    std::shared_ptr<DesktopActivity> activity_;
    uint64_t lastTickFrame_ = UINT64_MAX;
};
