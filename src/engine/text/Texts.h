#pragma once
// Every text a player reads, in each language the game speaks. Call sites
// name an entry by its key and never hold the words themselves, so a change
// of language reaches every label (see LocalizedText) and a translator works
// in one file (TextCatalogue.cpp). Numbers go in through placeholders {0},
// {1}... so each language puts them where its grammar wants them.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

enum class Lang : std::uint8_t { En, De, Es, Zh };
inline constexpr int kLangCount = 4;

enum class T : std::uint16_t {
    // Boot and menu
    GameTitle,
    MenuClickToStart,
    MenuLevels,
    MenuShop,
    MenuSettings,
    LoadTip1,
    LoadTip2,
    LoadTip3,
    LoadTip4,
    LoadTip5,
    QuitQuestion,
    // Shop: the painted tabs and buttons, the condition panel
    ShopTabBalls,
    ShopTabTubes,
    ShopTabLevels,
    ShopTabTrials,
    ShopBack,
    ShopOk,
    UnlockTitle,
    UnlockGetScore,          // {0}: points
    UnlockCompleteMissions,  // {0}: levels
    UnlockWatchVideo,
    UnlockGetGems,           // {0}: gems
    UnlockBreakBest,         // {0}: times
    UnlockDieOnScore,        // {0}: points
    UnlockScoreAfterSave,    // {0}: points
    UnlockSpendGems,         // {0}: gems
    UnlockSpinWheel,         // {0}: spins
    UnlockScoreNoGems,       // {0}: points
    UnlockMissionsOneGame,   // {0}: levels
    UnlockPlayMissions,      // {0}: levels
    Progress,                // {0} of {1}
    // Settings and help
    SettingsTitle,
    SettingsSound,
    SettingsVibration,
    SettingsPauseOnFocus,
    SettingsHowToPlay,
    SettingsLanguage,
    LanguageName,  // the language's own name for itself
    HelpSteerTitle,
    HelpSteerBody,
    HelpTrapsTitle,
    HelpTrapsBody,
    HelpPickupsTitle,
    HelpPickupsBody,
    HelpRevivesTitle,
    HelpRevivesBody,
    HelpWheelTitle,
    HelpWheelBody,
    // Dialogs
    DialogOk,
    DialogCancel,
    DialogYes,
    DialogNo,
    DialogLoading,
    // Fail panel, wheel, pause
    FailHighestScore,  // {0}: points
    FailLevel,
    WheelGo,
    WheelDouble,
    PausedTitle,
    PauseResume,
    PauseHome,
    // Toasts and notices
    ToastCopied,
    ToastCopyFailed,
    NoticeSaveFailed,  // {0}: the system's reason
    // The stand-in advert
    AdTestBanner,
    AdBadge,
    // Added with the records page and the settings' options
    MenuRecords,
    FailNewBest,
    SettingsMusic,
    SettingsEffects,
    SettingsSteering,
    SettingsTextSize,
    SettingsReducedMotion,
    SettingsPalette,
    SettingsGhost,
    SettingsKeys,
    ToastNotEnoughGems,
    ToastVideoSkipped,
    // The records page
    RecordsTabTotals,
    RecordsTabBestRuns,
    RecordsTabAchievements,
    RecordsBestScore,
    RecordsRuns,
    RecordsPoints,
    RecordsGems,
    RecordsLevelsWon,
    RecordsRevives,
    RecordsTime,
    RecordsNoRuns,
    RecordsUnlocked,
    RecordsLocked,
    // Dates, times and numbers as each language writes them
    Date,              // {0}: year, {1}: month "01", {2}: day "02", {3}: month "1", {4}: day "2"
    DurationHours,     // {0}: hours, {1}: minutes "05"
    DurationMinutes,   // {0}: minutes, {1}: seconds "09"
    DurationSeconds,   // {0}: seconds
    DigitGroup,        // between groups of three digits
    ListSeparator,     // between the items of a short list
    Percent,           // {0}: the number
    // The keys page and the keys' names
    KeysSteerLeft,
    KeysSteerRight,
    KeysPause,
    KeysBack,
    KeysWaiting,
    KeysAsk,
    KeysTaken,         // {0}: the key, {1}: the action that has it
    KeysCannot,        // {0}: the key
    KeysDone,
    KeysReset,
    KeyEscape,
    KeyLeft,
    KeyRight,
    KeyUp,
    KeyDown,
    KeySpace,
    KeyEnter,
    KeyBackspace,
    KeyDelete,
    KeyHome,
    KeyEnd,
    KeyTab,
    KeyPause,
    // The system's quit box, for a scene without the game's own
    QuitKeepPlaying,
    QuitConfirm,
    // The stand-in video advert
    AdRewardIn,  // {0}: seconds
    AdEndsIn,    // {0}: seconds
    AdRewardedKind,
    AdPlainKind,
    // The browser page's own notices, around the game's picture
    PagePictureLost,
    PagePictureNotBack,
    PagePictureFailed,
    PageReload,
    PageStopped,  // {0}: what the browser said
    PageWatchLastRun,
    PageBackToGame,
    PageReplayRefused,  // {0}: why
    // Watching a kept run: the label over it, and each host's controls
    ReplayTitle,
    ReplayOver,    // {0}: how to leave
    ReplayPaused,  // {0}: how to resume
    ReplayWindowControls,
    ReplayWindowResume,
    ReplayWindowLeave,
    ReplayPageControls,
    ReplayPageResume,
    ReplayPageLeave,
    Count
};
inline constexpr int kTextCount = static_cast<int>(T::Count);

// The language every text is drawn in now. English until set.
Lang Current();
// Sets the language and tells every listener of EventKeys::Language_Changed
// (the labels on screen re-apply their entries at once). Setting the current
// language again does nothing.
void SetCurrent(Lang lang);

// The entry in the current language, or in a given one.
const std::string& Get(T key);
const std::string& Get(T key, Lang lang);
// The entry with {0}, {1}... replaced by the arguments in order; a
// placeholder without an argument stays as written, so a missing number shows.
std::string Format(T key, std::initializer_list<std::string_view> args);
std::string Format(T key, Lang lang, std::initializer_list<std::string_view> args);
std::string FormatWith(std::string_view pattern, const std::vector<std::string>& args);

// A whole number with its digits grouped as the language writes them
// ("12,345", "12.345"); Spanish leaves four digits ungrouped ("1234").
std::string Number(long long n);
std::string Number(long long n, Lang lang);
// A stored day "YYYY-MM-DD" as the language writes it ("02.01.2027",
// "2027年1月2日"); anything else is returned as it stands.
std::string Date(std::string_view isoDay);
// Seconds as a player reads a time played: "1 h 05 min", "4 min 09 s",
// "12 s" in English. Negative or not finite reads as none.
std::string Duration(double seconds);

// The stored and system codes: "en", "de", "es", "zh".
std::string_view Code(Lang lang);
std::optional<Lang> FromCode(std::string_view code);
// A POSIX locale ("de_DE.UTF-8", "zh_CN", "es") or a browser tag ("zh-Hans-CN",
// "en-US"). Only the language part counts; "C" and "POSIX" name none.
std::optional<Lang> FromLocale(std::string_view locale);
// The first of the preferred locales the game speaks; English when none.
// The desktop passes its environment's locales in gettext's order, the
// browser its navigator.languages.
Lang FromPreferences(const std::vector<std::string>& locales);

}  // namespace text
