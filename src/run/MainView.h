#pragma once
// The run screen: the component at the root of the scene "MainView". It lays
// the track out, waits for the first touch in a level, moves and steers the
// rig that carries the ball, extends the track as the ball advances, shows
// points, gems and level progress, and stages the crash, the revive and the
// way home after a win.
//
// The rig (m_ballBgObj) and the track root (m_trapRoot) must share one parent
// origin and axis: the rig's local z is compared with segment positions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "run/MissionData.h"
#include "run/RunScreen.h"
#include "run/TrackWindow.h"
#include "run/TrapPalette.h"

namespace zel {
class Text;
class Slider;
class ParticleSystem;
}  // namespace zel
class MoveAnimation;

class MainView : public RunScreen {
public:
    // Track geometry and the window.
    static constexpr int kTunnelLength = TrackWindow::kTunnelLength;
    static constexpr size_t kWindowSize = TrackWindow::kWindowSize;
    static constexpr size_t kRevealIndex = TrackWindow::kRevealIndex;
    // Steering: degrees of turn per pixel of horizontal drag at the middle
    // sensitivity; TurnPerPixel() is the player's (the settings' scale).
    static constexpr float kTurnPerPixel = 0.35f;
    [[nodiscard]] static float TurnPerPixel();
    // Keys and a stick steer like a drag of this many pixels per second.
    static constexpr float kKeyDragPixelsPerSecond = 420.0f;
    static constexpr float kSpeedStep = 3.0f;
    static constexpr float kSpeedRaiseLimit = 200.0f;
    // The bar's end badge on the last level, which has no next one.
    static constexpr const char* kLastLevelMark = "\xE2\x98\x85";  // a star

    // Scene references.
    zel::Ref<zel::GameObject> m_finger;        // the start overlay's finger hint
    zel::Ref<zel::GameObject> m_ballBgObj;     // the moving rig
    zel::Ref<zel::GameObject> m_ballObj;       // the ball model now shown
    zel::Ref<zel::GameObject> m_ballBreakObj;  // the shatter effect of the last crash
    zel::Ref<zel::GameObject> m_ballRunEf;     // the ball's trail
    zel::Ref<zel::Slider> m_misSlider;
    zel::Ref<zel::Text> m_misSLv;  // the level bar: this level's number
    zel::Ref<zel::Text> m_misNLv;  // the next level's number
    zel::Ref<zel::Text> m_sliVal;  // the level progress in percent
    zel::Ref<zel::GameObject> m_ballObjRoot;
    zel::Ref<zel::Text> m_scoreTxt;
    zel::Ref<zel::Text> m_coinTxt;
    zel::Ref<zel::GameObject> m_mainMenuView;  // the start overlay
    zel::Ref<zel::GameObject> m_faileView;     // the fail panel
    zel::Ref<zel::GameObject> m_winView;       // the prize-wheel panel; the run itself does not open it
    zel::Ref<zel::GameObject> m_trapRoot;      // parent of every segment

    // Run state.
    zel::Vec2 m_touchPos{0, 0};  // (0, 0) = no sample yet
    int32_t m_ballInd = 0;
    zel::Ref<MoveAnimation> m_ballAni;
    bool m_isMouseDown = false;

    // Track state.
    TrackWindow::Window m_tunnels;  // the window, oldest first
    int32_t m_tunnelStartZ = -20;
    int32_t m_tunnelStartNewZ = 45;
    bool m_isTrap = true;
    int32_t m_skipTrap = 0;
    int32_t m_skipTrapMax = 10;

    // The trap colour that segments take when they set themselves up.
    static constexpr zel::Color& m_trapColor = TrapPalette::current;
    static constexpr const std::array<zel::Color, 12>& m_trapColors1 = TrapPalette::kFirst;
    static constexpr const std::array<zel::Color, 9>& m_trapColors2 = TrapPalette::kSecond;

    // Component life.
    void start() override;
    void update() override;
    void on_disable() override;
    void on_destroy() override;

    // Steering and start.
    void onTouchEnter();
    void onTouchMove(const zel::Vec3& pos);
    void onTouchExit();
    void clickStartGame();

    // Track builder.
    void addTunnel(int tp);
    void addTunnel(const MissionData& data);
    void addMission();
    void changeTunnel(int ind);
    void flushTunnel();
    static std::string TunnelPathForKind(int tp) { return TrackPaths::TunnelPathForKind(tp); }
    static std::string TunnelPathForToken(const MissionData& data) { return TrackPaths::TunnelPathForToken(data); }
    static bool IsSecondPalette(int tunnelInd) { return TrapPalette::IsSecondPalette(tunnelInd); }
    static zel::Color PickTrapColor(int tunnelInd, float r) { return TrapPalette::Pick(tunnelInd, r); }

    // Ball.
    void changeBallObj(int ind);
    static std::string BallPath(int ind) { return TrackPaths::BallPath(ind); }
    static std::string ImpactPath(int ind) { return TrackPaths::ImpactPath(ind); }
    static float BallScale(int ind) { return TrackPaths::BallScale(ind); }

    // What the game manager calls.
    void wudi(float tims) override;
    void wudiEnd();
    void reStartGame() override;
    void endGame(bool isWin) override;
    void flushScore() override;
    // A sparkle where the gem was, the gem flying to the counter, the
    // counter bumping when it lands (the bump alone with reduced motion).
    void gemTaken(const zel::Vec3& at) override;
    static constexpr float kGemFlySeconds = 0.45f;
    static constexpr const char* kGemSprite = "Texture/Ui/panels/gem";
    static constexpr const char* kSparkleSprite = "Texture/Ui/panels/level_burst";
    void flushPoint() override;
    void randColor() override;
    void saveEf();
    void backHome();

    // The advance step; the per-frame loop runs it when the rig has reached
    // m_tunnelStartNewZ.
    void advance();
    // Degrees the keys and the stick turn the rig this frame.
    float keySteerDegrees(float dt) const;
    // Degrees a drag sample at pos turns the rig (0 for the first sample and
    // for slow drags); the sample is kept for the next one.
    float dragDegrees(const zel::Vec3& pos);
    // Segment lengths the ball has passed.
    [[nodiscard]] int segmentsPassed() const;

private:
    float m_turnPerPixel = kTurnPerPixel;  // the player's, read as the run starts
    void steerAndAdvance();
    bool startOverlayShown() const;
    bool startKeyPressed() const;
    void appendTunnel(zel::GameObject* obj);
    void pickTrapColor();
    void setProgressText(double fraction);

    zel::Sequence m_fingerSeq;
    zel::Sequence m_blinkSeq;
    zel::Tween m_sliderTween;
};
