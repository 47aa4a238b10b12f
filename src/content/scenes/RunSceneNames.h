#pragma once
// The object names of the run scene "MainView", for tests, the bot and
// anyone who looks things up in it.
namespace run_scene_names {
inline constexpr const char* kScene = "MainView";
inline constexpr const char* kRoot = "MainView";        // carries the MainView component
inline constexpr const char* kTrack = "TrapRoot";       // parent of every segment
inline constexpr const char* kRig = "BallBg";           // the moving rig, with its MoveAnimation
inline constexpr const char* kBallRoot = "BallRoot";    // parent of the ball model, below the axis
inline constexpr const char* kTrail = "RunEf";          // the ball's trail, under the ball root
inline constexpr const char* kCamera = "Main Camera";   // carried by the rig
inline constexpr const char* kLight = "Light";
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kTouchArea = "TouchArea";  // full screen, below everything else
inline constexpr const char* kHud = "Hud";
inline constexpr const char* kScoreTxt = "ScoreTxt";
inline constexpr const char* kCoinBg = "CoinBg";
inline constexpr const char* kCoinTxt = "CoinTxt";      // below CoinBg
inline constexpr const char* kMisSlider = "MisSlider";
inline constexpr const char* kMisSLv = "MisSLv";        // below the bar's left badge
inline constexpr const char* kMisNLv = "MisNLv";        // below the bar's right badge
inline constexpr const char* kSliVal = "SliVal";        // below the bar
inline constexpr const char* kStartOverlay = "StartOverlay";
inline constexpr const char* kFinger = "Finger";        // below the start overlay
inline constexpr const char* kHint = "Hint";            // below the start overlay
// The keys steer too on the desktop.
inline constexpr const char* kHintText = "Drag, or hold \xE2\x86\x90 \xE2\x86\x92";

// The rig's forward speed when a run starts, units per second.
inline constexpr float kStartSpeed = 16.0f;
}  // namespace run_scene_names
