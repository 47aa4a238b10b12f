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
    RunStartHint,      // over a level waiting for its first touch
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
    KeysPadButton,  // {0}: the button's letter or name ("A", "Start", an arrow for the d-pad)
    ToastNotEnoughGems,
    ToastVideoSkipped,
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
