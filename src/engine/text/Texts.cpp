#include "engine/text/Texts.h"

#include <array>
#include <cctype>

#include "engine/EventsMgr.h"
#include "engine/text/TextCatalogue.h"

namespace text {
namespace {

Lang g_current = Lang::En;

const std::string& Stored(T key, Lang lang) {
    // Built once: the rows are literals, the callers want std::string.
    static const auto table = [] {
        std::array<std::array<std::string, kLangCount>, kTextCount> t;
        for (int k = 0; k < kTextCount; ++k)
            for (int l = 0; l < kLangCount; ++l) t[k][l] = detail::RowOf(static_cast<T>(k)).words[l];
        return t;
    }();
    const int k = static_cast<int>(key);
    if (k < 0 || k >= kTextCount) {
        static const std::string empty;
        return empty;
    }
    return table[k][static_cast<int>(lang)];
}

constexpr std::array<std::string_view, kLangCount> kCodes = {"en", "de", "es", "zh"};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

Lang Current() { return g_current; }

void SetCurrent(Lang lang) {
    if (lang == g_current) return;
    g_current = lang;
    EventsMgr::Instance().TriggerEvent(EventKeys::Language_Changed);
}

const std::string& Get(T key) { return Stored(key, g_current); }
const std::string& Get(T key, Lang lang) { return Stored(key, lang); }

std::string FormatWith(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                bool all = true;
                std::size_t n = 0;
                for (char c : digits) {
                    if (c < '0' || c > '9') all = false;
                    n = n * 10 + static_cast<std::size_t>(c - '0');
                }
                if (all && n < args.size()) {
                    out += args[n];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string Format(T key, Lang lang, std::initializer_list<std::string_view> args) {
    return FormatWith(Get(key, lang), std::vector<std::string>(args.begin(), args.end()));
}
std::string Format(T key, std::initializer_list<std::string_view> args) { return Format(key, g_current, args); }

std::string_view Code(Lang lang) { return kCodes[static_cast<int>(lang)]; }

std::optional<Lang> FromCode(std::string_view code) {
    const std::string c = Lower(code);
    for (int i = 0; i < kLangCount; ++i)
        if (c == kCodes[i]) return static_cast<Lang>(i);
    return std::nullopt;
}

std::optional<Lang> FromLocale(std::string_view locale) {
    // "de_DE.UTF-8@euro", "zh-Hans-CN": the language is what comes before the
    // first separator. Traditional Chinese is not Simplified: zh_TW, zh_HK and
    // zh-Hant read the English rather than the wrong script.
    const std::string l = Lower(locale);
    const std::size_t end = l.find_first_of("_-.@");
    const std::string lang = l.substr(0, end);
    if (lang == "zh") {
        const std::string rest = end == std::string::npos ? "" : l.substr(end);
        if (rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
            rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos)
            return std::nullopt;
    }
    return FromCode(lang);
}

Lang FromPreferences(const std::vector<std::string>& locales) {
    for (const std::string& l : locales)
        if (auto lang = FromLocale(l)) return *lang;
    return Lang::En;
}

}  // namespace text
