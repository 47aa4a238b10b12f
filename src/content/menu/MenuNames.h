#pragma once
// The object names of the menu scene, its settings and help pages and the
// dialog templates: for the scene author, the tests and anyone who taps
// them by name. A page's controls sit on the panel below its root, so a
// control is reached as "Page/Control" ("Settings/Sound", "Help/Close",
// "TipsDialog/sure").
namespace menu_names {
inline constexpr const char* kScene = "MainMenuView";
inline constexpr const char* kRoot = "MainMenuView";  // carries the MainMenuView component
inline constexpr const char* kCamera = "Main Camera";
inline constexpr const char* kTrack = "TrapRoot";     // parent of the preview segments
inline constexpr const char* kBallRoot = "BallRoot";  // parent of the preview ball
inline constexpr const char* kTrail = "RunEf";        // below the ball root
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kStartButton = "StartButton";  // the whole screen between the bars
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kClickText = "ClickText";
inline constexpr const char* kFinger = "Finger";
inline constexpr const char* kTopBg = "TopBg";
inline constexpr const char* kDownBg = "DownBg";
inline constexpr const char* kCoinTxt = "CoinTxt";  // below TopBg
inline constexpr const char* kBestTxt = "BestTxt";  // below TopBg
inline constexpr const char* kLevelButton = "LevelButton";
inline constexpr const char* kShopButton = "ShopButton";
inline constexpr const char* kSettingsButton = "SettingsButton";
inline constexpr const char* kRecordsButton = "RecordsButton";
inline constexpr const char* kSecPage = "SecPage";              // the dialog layer
inline constexpr const char* kSecPageCanvas = "SecPageCanvas";  // the overlay layer, its own canvas

// The panel (the card) below every page and dialog root, which is the mask.
inline constexpr const char* kPanel = "Panel";

inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kVibration = "Vibration";
inline constexpr const char* kPauseOnFocus = "PauseOnFocus";  // a toggle, desktop only
inline constexpr const char* kSettingsList = "List";           // the scrolling list of the rows
inline constexpr const char* kMusic = "Music";                 // sliders from 0 to 1
inline constexpr const char* kEffects = "Effects";
inline constexpr const char* kSensitivity = "Sensitivity";
inline constexpr const char* kTextSize = "TextSize";            // a button: 100, 125, 150 %
inline constexpr const char* kReducedMotion = "ReducedMotion";  // toggles
inline constexpr const char* kPalette = "Palette";
inline constexpr const char* kGhost = "Ghost";  // the best endless run's ball, raced in the endless run
inline constexpr const char* kKeys = "Keys";          // opens the keys page
inline constexpr const char* kKeysPage = "KeyMap";    // its rows' buttons "SteerLeft", "SteerRight", "Pause", "Back"
inline constexpr const char* kHelpButton = "Help";
inline constexpr const char* kBack = "Back";

inline constexpr const char* kRecords = "Records";
inline constexpr const char* kRecordsTabTotals = "TabTotals";
inline constexpr const char* kRecordsTabRuns = "TabRuns";
inline constexpr const char* kRecordsTabAchievements = "TabAchievements";

inline constexpr const char* kHelpPage = "Prefab/Ui/HelpPage";
inline constexpr const char* kHelp = "Help";  // the help page's root; its card carries HelpView
inline constexpr const char* kHelpLayer = "HelpLayer";  // over the settings page, where the help opens
inline constexpr const char* kHelpClose = "Close";
inline constexpr const char* kHelpPrev = "Prev";
inline constexpr const char* kHelpNext = "Next";
inline constexpr const char* kHelpDots = "Dots";  // dots "Dot0".."DotN" below it
inline constexpr int kHelpPages = 5;              // pages "Page0".."Page4"

inline constexpr const char* kTipsDialog = "TipsDialog";
inline constexpr const char* kDialogueBox = "DialogueBox";
inline constexpr const char* kLoading = "loading";
inline constexpr const char* kShowText = "ShowText";

// What the desktop asks before the game closes from the menu.
inline constexpr const char* kQuitQuestion = "Quit Zelvrin?";
}  // namespace menu_names
