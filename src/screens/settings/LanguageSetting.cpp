/*
 * Chooses the language at start, stores the player's pick and gathers the locales the environment
 * asks for. A stored code wins over the system's locales, and only Choose writes one.
 */
#include "screens/settings/LanguageSetting.h"

#include <cstdlib>

#include "progress/LocalDataManager.h"

namespace LanguageSetting {

void ApplyAtStart(const std::vector<std::string>& systemLocales) {
    const std::string stored = LocalDataManager::Instance().getStringValue(kKey);
    // A missing or unknown code falls through to the system's locales; that result is not stored,
    // so the next start looks at them afresh.
    if (const auto lang = text::FromCode(stored)) {
        text::SetCurrent(*lang);
        return;
    }
    text::SetCurrent(text::FromPreferences(systemLocales));
}

bool Choose(text::Lang lang) {
    // Set before storing, so the pick holds even when the write fails.
    text::SetCurrent(lang);
    return LocalDataManager::Instance().setStringValue(kKey, std::string(text::Code(lang)));
}

// The last language, kLangCount - 1, goes back to 0.
text::Lang Next(text::Lang lang) { return static_cast<text::Lang>((static_cast<int>(lang) + 1) % text::kLangCount); }

std::vector<std::string> EnvironmentLocales() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    // gettext's order: the first of LC_ALL, LC_MESSAGES and LANG that is set
    // is the locale; the LANGUAGE list goes before it unless the locale is C.
    std::string locale = env("LC_ALL");
    if (locale.empty()) locale = env("LC_MESSAGES");
    if (locale.empty()) locale = env("LANG");
    std::vector<std::string> prefs;
    if (locale != "C" && locale != "POSIX") {
        const std::string list = env("LANGUAGE");
        std::size_t start = 0;
        while (start < list.size()) {
            std::size_t colon = list.find(':', start);
            if (colon == std::string::npos) colon = list.size();
            // Empty entries are skipped: "de::en" gives "de" and "en".
            if (colon > start) prefs.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    if (!locale.empty()) prefs.push_back(locale);
    return prefs;
}

}  // namespace LanguageSetting
