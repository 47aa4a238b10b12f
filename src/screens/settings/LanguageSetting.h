#pragma once
// The player's language as a setting: stored under a key of its own beside
// the profile, chosen from the system until the player picks one, applied at
// once (every label on screen follows).
#include <string>
#include <vector>

#include "engine/text/Texts.h"

namespace LanguageSetting {

inline constexpr const char* kKey = "Language";  // holds "en", "de", "es" or "zh"

// At start: the stored choice when there is a valid one, else the first of
// the system's preferred locales the game speaks, else English.
void ApplyAtStart(const std::vector<std::string>& systemLocales);
// The player's pick: applied now and stored. False when it could not be
// stored (it still holds for this session).
bool Choose(text::Lang lang);
// The next language in the picker's order, wrapping round.
text::Lang Next(text::Lang lang);
// The desktop's preferred locales, from the environment as gettext reads it.
std::vector<std::string> EnvironmentLocales();

}  // namespace LanguageSetting
