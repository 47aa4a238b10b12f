#pragma once
// The screen space the stand-in networks share: one full-screen ad at a
// time and the banner strip. The state is plain data so a renderer can draw
// it and input can press the close button; nothing here draws.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ads/clients/AdmobClient.h"

enum class AdsMode { Offline, Instant, Local };

enum class ShowOutcome { Completed, Skipped, Failed };
std::string ToString(ShowOutcome outcome);

struct AdOverlayState {
    bool visible = false;
    std::string network;    // "VEXOR", "GOOGLE", "VUNGLE"
    std::string placement;  // placement or unit id
    bool rewarded = false;  // watching to the end earns the reward
    double duration = 0;    // seconds of the countdown; 0 ends on the next frame
    double seconds_left = 0;

    // The close button, in screen fractions (0..1, origin top left).
    static constexpr float kCloseX = 0.90f;
    static constexpr float kCloseY = 0.03f;
    static constexpr float kCloseSize = 0.07f;
    [[nodiscard]] static bool HitsClose(float x, float y) {
        return x >= kCloseX && x <= kCloseX + kCloseSize && y >= kCloseY && y <= kCloseY + kCloseSize;
    }
};

struct AdBannerState {
    bool visible = false;
    std::string network;
    std::string unit;
    std::string name;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::BOTTOM_CENTER;
    int margin = 0;
    int64_t refreshes = 0;  // banners filled since start, the first one included

    // The standard banner, in density-independent pixels.
    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
};

class AdStage {
public:
    struct Show {
        std::string network;
        std::string placement;
        bool rewarded = false;
        double duration = 0;
        std::optional<ShowOutcome> scripted;  // ends so on its first frame on screen
        std::function<void()> onOpen;
        std::function<void(ShowOutcome, double watchedSeconds)> onEnd;
    };

    // Told when a rewarded show ends skipped (so it pays nothing), after the
    // network has heard of it: the game's word for it. Process-wide; main
    // thread only; empty by default.
    static inline std::function<void()> onRewardedSkipped;

    // False when another ad is on screen: a network then reports a failed show.
    bool Begin(Show show);
    // Skips the ad on screen; false when there is none.
    bool PressClose();
    // A press at screen fractions (x, y); true when it hit the close button.
    bool Press(float x, float y);
    void Tick();
    // Drops the ad on screen without reporting it (a mode switch to offline).
    void Abort();

    [[nodiscard]] const AdOverlayState& Overlay() const { return overlay_; }
    [[nodiscard]] bool Busy() const { return current_.has_value(); }
    [[nodiscard]] AdBannerState& Banner() { return banner_; }
    [[nodiscard]] const AdBannerState& Banner() const { return banner_; }

private:
    void Open();
    void End(ShowOutcome outcome);

    std::optional<Show> current_;
    double startedAt_ = 0;
    uint64_t startedFrame_ = 0;
    bool opened_ = false;
    AdOverlayState overlay_;
    AdBannerState banner_;
};
