#pragma once
// The run scene's two panels, built with every label, button, image and the
// wheel wired to their view. Each returns its root, hidden, with the view
// component on it; the run screen shows the fail panel after a crash, and the
// fail panel's wheel entry opens the wheel.
//
//   RunPanels panels = BuildRunPanels(&canvas->transform());
//   runScreen->m_faileView = panels.fail;
//   runScreen->m_winView = panels.win;
#include "platform/object.h"

class FailView;
class WinView;

// Object names, for the scene author, the bot and scenario scripts, which
// reach the buttons as "Fail/SaveBtn", "Wheel/ZhuanBtn" and so on (the README
// lists them: renaming one breaks scripts).
namespace panel_names {
inline constexpr const char* kFailPanel = "Fail";
inline constexpr const char* kWinPanel = "Wheel";
inline constexpr const char* kMask = "Mask";
inline constexpr const char* kCard = "Card";
// Fail panel, all below its card.
inline constexpr const char* kScoreTxt = "ScoreTxt";
inline constexpr const char* kScoreMaxTxt = "ScoreMaxTxt";
inline constexpr const char* kNewBest = "NewBest";  // the "New best!" ribbon, label "Text" below it
inline constexpr const char* kBallSp = "BallSp";
inline constexpr const char* kLvTxtWords = "LvTxtWords";
inline constexpr const char* kLvTxt = "LvTxt";
inline constexpr const char* kLvEf = "LvEf";
inline constexpr const char* kLvSlider = "LvSlider";
inline constexpr const char* kSaveBtn = "SaveBtn";
inline constexpr const char* kLvAdsBtn = "LvAdsBtn";
inline constexpr const char* kZhuanPanBtn = "ZhuanPanBtn";
inline constexpr const char* kZhuanPanBg = "ZhuanPanBg";  // below the wheel entry
inline constexpr const char* kShareBtn = "ShareBtn";
inline constexpr const char* kBackBtn = "BackBtn";
// Wheel panel, all below its card.
inline constexpr const char* kZhuanPan = "ZhuanPan";  // the turning wheel; sector labels "Prize0".."Prize7"
inline constexpr const char* kPointer = "Pointer";
inline constexpr const char* kZhuanBtn = "ZhuanBtn";
inline constexpr const char* kAddBg = "AddBg";
inline constexpr const char* kAddVal = "AddVal";  // below AddBg
inline constexpr const char* kDblBtn = "DblBtn";
inline constexpr const char* kHomeBtn = "HomeBtn";
// Pause panel, all below its card.
inline constexpr const char* kPausePanel = "Pause";
inline constexpr const char* kPauseTitle = "Title";
inline constexpr const char* kResumeBtn = "Resume";
inline constexpr const char* kPauseHomeBtn = "Home";
}  // namespace panel_names

// The wheel panel under canvas (null: a root object), hidden.
zel::GameObject* BuildWinPanel(zel::Transform* canvas);

// The fail panel under canvas, hidden; its wheel entry opens wheelPanel (the
// root BuildWinPanel returned). Without one the entry only closes the panel.
zel::GameObject* BuildFailPanel(zel::Transform* canvas, zel::GameObject* wheelPanel = nullptr);

struct RunPanels {
    zel::GameObject* fail = nullptr;
    zel::GameObject* win = nullptr;
    FailView* failView = nullptr;
    WinView* winView = nullptr;
};

class PauseView;

// The pause panel under canvas, hidden, its buttons bound to view (which
// lives on an object that stays active: it shows the panel).
zel::GameObject* BuildPausePanel(zel::Transform* canvas, PauseView* view);

// Both panels, the fail panel's entry opening this wheel.
RunPanels BuildRunPanels(zel::Transform* canvas);

// The panels' pictures in the resource store; the builders call it too.
void RegisterPanelContent();
