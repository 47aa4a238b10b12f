/*
 * Looks up texts, fills their placeholders, writes numbers, dates and times, and matches system
 * locales to a language. The functions without a Lang argument read g_current, which SetCurrent
 * changes before it triggers the event, so listeners already get the new words. Number, Date and
 * Duration take their separators and patterns from the catalogue through Get. FromPreferences
 * tries each locale with FromLocale, which ends in FromCode.
 */
#include "engine/text/Texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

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
    // T::Count or a number beyond it gives an empty string; it is static because callers receive a
    // reference.
    if (k < 0 || k >= kTextCount) {
        static const std::string empty;
        return empty;
    }
    return table[k][static_cast<int>(lang)];
}

constexpr std::array<std::string_view, kLangCount> kCodes = {"en", "de", "es", "zh"};

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char may hold, hence the
    // unsigned char.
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
            // Allows one or two digits: "{0}" spans 2 and "{12}" spans 3, while "{}" and "{123}"
            // are copied as written.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                bool all = true;
                std::size_t n = 0;
                for (char c : digits) {
                    if (c < '0' || c > '9') all = false;
                    // A character that is no digit spoils n, but n is only used when all is still
                    // true.
                    n = n * 10 + static_cast<std::size_t>(c - '0');
                }
                if (all && n < args.size()) {
                    out += args[n];
                    // The loop's ++i then steps past the brace. The inserted argument is not
                    // scanned, so braces inside it stay.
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

std::string Number(long long n, Lang lang) {
    // Through unsigned, so the most negative number has its digits too.
    const bool negative = n < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(u);
    const bool group = digits.size() > (lang == Lang::Es ? 4u : 3u);
    std::string out;
    if (group) {
        const std::string& sep = Get(T::DigitGroup, lang);
        // Takes the odd digits first so that whole threes remain: "12345" gives "12", then "345".
        const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
        out = digits.substr(0, first);
        for (std::size_t i = first; i < digits.size(); i += 3) out += sep + digits.substr(i, 3);
    } else {
        out = std::move(digits);
    }
    return negative ? "-" + out : out;
}
std::string Number(long long n) { return Number(n, g_current); }

std::string Date(std::string_view day) {
    const auto digitsAt = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (day[i] < '0' || day[i] > '9') return false;
        return true;
    };
    // The length is tested first, since the indexes after it need ten characters.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-' || !digitsAt(0, 4) || !digitsAt(5, 2) || !digitsAt(8, 2))
        return std::string(day);
    const std::string year(day.substr(0, 4)), month(day.substr(5, 2)), dayOf(day.substr(8, 2));
    const auto bare = [](const std::string& two) { return two[0] == '0' ? two.substr(1) : two; };
    // "2027-01-02" passes 2027, 01, 02, 1 and 2, so each pattern picks padded or bare numbers.
    return FormatWith(Get(T::Date), {year, month, dayOf, bare(month), bare(dayOf)});
}

std::string Duration(double seconds) {
    // The cap keeps the conversion within long long; fractions of a second are cut off.
    const long long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::min(seconds, 9.0e15)) : 0;
    const auto two = [](long long v) {
        std::string d = std::to_string(v);
        if (d.size() < 2) d.insert(d.begin(), '0');
        return d;
    };
    // 3909 seconds give 1 hour and 65 % 60 = "05" minutes; the 9 seconds are dropped.
    if (s >= 3600) return FormatWith(Get(T::DurationHours), {Number(s / 3600), two(s / 60 % 60)});
    if (s >= 60) return FormatWith(Get(T::DurationMinutes), {std::to_string(s / 60), two(s % 60)});
    return FormatWith(Get(T::DurationSeconds), {std::to_string(s)});
}

std::string_view Code(Lang lang) { return kCodes[static_cast<int>(lang)]; }

std::optional<Lang> FromCode(std::string_view code) {
    const std::string c = Lower(code);
    for (int i = 0; i < kLangCount; ++i)
        if (c == kCodes[i]) return static_cast<Lang>(i);
    return std::nullopt;
}

std::optional<Lang> FromLocale(std::string_view locale) {
    // "de_DE.UTF-8@euro", "zh-Hans-CN": the language is the first part, the
    // script and region follow, the encoding and modifier (and a weight
    // "zh;q=0.9" copied from an Accept-Language list) say nothing of it.
    const std::string l = Lower(locale.substr(0, locale.find_first_of(".@;")));
    std::vector<std::string> parts;
    // With <=, an empty locale still yields one empty part, so parts[0] exists.
    for (std::size_t start = 0; start <= l.size();) {
        const std::size_t end = std::min(l.find_first_of("_-", start), l.size());
        parts.push_back(l.substr(start, end - start));
        start = end + 1;
    }
    if (parts[0] == "zh") {
        // Traditional Chinese is not Simplified: zh_TW, zh_HK, zh_MO and
        // zh-Hant read the English rather than the wrong script, unless the
        // script is named Simplified ("zh-Hans-TW").
        bool traditional = false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "hans") return Lang::Zh;
            // Only noted, because a later "hans" still decides for Simplified.
            if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") traditional = true;
        }
        if (traditional) return std::nullopt;
    }
    return FromCode(parts[0]);
}

// A locale without a match is passed over: {"zh-TW", "de"} gives German.
Lang FromPreferences(const std::vector<std::string>& locales) {
    for (const std::string& l : locales)
        if (auto lang = FromLocale(l)) return *lang;
    return Lang::En;
}

}  // namespace text
