/*
 * Builds three simulated ad networks on one shared stage, along with an analytics log and a host
 * activity. A mode change hands each network fresh settings. Each frame's tick advances the
 * networks before the stage, so an ad begun during a network's tick is already there when the
 * stage ticks.
 */
#include "ads/standins/AdStandIns.h"

#include "platform/time.h"

AdStandIns::AdStandIns(AdsMode mode, uint64_t seed)
    : mode_(mode),
      vexor_(std::make_shared<StandInVexor>(stage_, seed + 1)),
      admob_(std::make_shared<StandInAdmob>(stage_, seed + 2)),
      vungle_(std::make_shared<StandInVungle>(stage_, seed + 3)),
      analytics_(std::make_shared<AnalyticsLog>()),
      recorder_(std::make_shared<RecordingHostActivity>()),
      activity_(std::make_shared<DesktopActivity>(recorder_)) {
    SetMode(mode);
}

void AdStandIns::SetMode(AdsMode mode) {
    mode_ = mode;
    vexor_->Configure(StandInSettings::ForMode(mode, true));
    // The real AdMob client loads only when asked; the game asks once.
    admob_->Configure(StandInSettings::ForMode(mode, mode == AdsMode::Instant));
    vungle_->Configure(StandInSettings::ForMode(mode, true));
}

void AdStandIns::Seed(uint64_t seed) {
    // The offsets match the constructor's: seed 10 gives 11, 12 and 13, so each network draws its
    // own sequence.
    vexor_->Seed(seed + 1);
    admob_->Seed(seed + 2);
    vungle_->Seed(seed + 3);
}

void AdStandIns::Tick() {
    const uint64_t frame = zel::time().frame_count;
    // lastTickFrame_ starts at UINT64_MAX, so frame 0 is not mistaken for a repeat.
    if (frame == lastTickFrame_) return;
    lastTickFrame_ = frame;
    vexor_->Tick();
    admob_->Tick();
    vungle_->Tick();
    stage_->Tick();
}
