/*
 * Runs one full-screen ad at a time, from Begin through Open to End, and mirrors it in the overlay
 * state. Tick must be called each frame to open the show, count it down and finish it; PressClose
 * can end it sooner. Open comes before End on both paths, so onOpen is called ahead of onEnd.
 */
#include "ads/standins/AdStage.h"

#include <algorithm>
#include <utility>

#include "platform/time.h"

std::string ToString(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::Completed: return "Completed";
        case ShowOutcome::Skipped: return "Skipped";
        case ShowOutcome::Failed: return "Failed";
    }
    return "?";
}

int AdBannerState::Width() const {
    switch (size) {
        case AdSize::Banner: return 320;
        case AdSize::LargeBanner: return 320;
        case AdSize::MediumRectangle: return 300;
        case AdSize::SmartBanner: return -1;  // the full width of the screen
    }
    return 320;
}

int AdBannerState::Height() const {
    switch (size) {
        case AdSize::Banner: return 50;
        case AdSize::LargeBanner: return 100;
        case AdSize::MediumRectangle: return 250;
        case AdSize::SmartBanner: return 50;
    }
    return 50;
}

bool AdStage::Begin(Show show) {
    if (current_) return false;
    const auto& t = zel::time();
    startedAt_ = t.unscaled_time;
    startedFrame_ = t.frame_count;
    opened_ = false;
    overlay_ = {};
    overlay_.visible = true;
    overlay_.network = show.network;
    overlay_.placement = show.placement;
    overlay_.rewarded = show.rewarded;
    overlay_.duration = std::max(0.0, show.duration);
    overlay_.seconds_left = overlay_.duration;
    current_ = std::move(show);
    return true;
}

// Safe to repeat: the flag is set before the callback, so onOpen runs once per show.
void AdStage::Open() {
    if (opened_ || !current_) return;
    opened_ = true;
    if (current_->onOpen) current_->onOpen();
}

void AdStage::End(ShowOutcome outcome) {
    if (!current_) return;
    // Moved to a local so the callbacks outlive the reset below.
    Show done = std::move(*current_);
    current_.reset();
    const double watched = std::max(0.0, zel::time().unscaled_time - startedAt_);
    overlay_ = {};
    // Cleared first: the report may start the next ad at once.
    if (done.onEnd) done.onEnd(outcome, watched);
    if (outcome == ShowOutcome::Skipped && done.rewarded && onRewardedSkipped) onRewardedSkipped();
}

bool AdStage::PressClose() {
    if (!current_) return false;
    Open();
    End(ShowOutcome::Skipped);
    return true;
}

bool AdStage::Press(float x, float y) {
    if (!current_ || !AdOverlayState::HitsClose(x, y)) return false;
    return PressClose();
}

// Neither onEnd nor onRewardedSkipped is called, and the banner is left as it was.
void AdStage::Abort() {
    current_.reset();
    overlay_ = {};
}

void AdStage::Tick() {
    if (!current_) return;
    const auto& t = zel::time();
    // A show never ends in the frame that started it.
    if (t.frame_count <= startedFrame_) return;
    Open();
    // onOpen may have ended or dropped the show.
    if (!current_) return;
    if (current_->scripted) {
        End(*current_->scripted);
        return;
    }
    // A 15 s show begun at 40 s has 3 s left at 52 s and completes at 55 s.
    const double elapsed = t.unscaled_time - startedAt_;
    overlay_.seconds_left = std::max(0.0, overlay_.duration - elapsed);
    if (overlay_.duration <= 0 || elapsed >= overlay_.duration) End(ShowOutcome::Completed);
}
