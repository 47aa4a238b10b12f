// The catalogue's pieces that do not need a screen: which language a locale
// or a browser's list names, how placeholders fill, and numbers, days and
// times as each language writes them; and a label that keeps its entry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/text/LocalizedText.h"
#include "engine/text/TextCatalogue.h"
#include "engine/text/Texts.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace {

using text::Lang;

// Every test leaves the game speaking English, as the next one expects.
class TextTest : public ::testing::Test {
protected:
    void TearDown() override { text::SetCurrent(Lang::En); }
};

TEST_F(TextTest, ALocaleNamesTheLanguageItsFirstPartSays) {
    struct Case {
        const char* locale;
        std::optional<Lang> lang;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", Lang::De},
        {"de_AT.ISO-8859-1@euro", Lang::De},
        {"es_MX", Lang::Es},
        {"es-419", Lang::Es},
        {"ES", Lang::Es},
        {"en_GB.utf8", Lang::En},
        {"zh_CN", Lang::Zh},
        {"zh_CN.GB18030", Lang::Zh},
        {"zh_SG.UTF-8", Lang::Zh},
        {"zh-Hans-CN", Lang::Zh},
        {"zh-Hans-TW", Lang::Zh},  // Simplified named outright wins over the region
        {"zh", Lang::Zh},
        {"zh;q=0.9", Lang::Zh},
        {"zh_TW", std::nullopt},  // Traditional: English rather than the wrong script
        {"zh_TW.UTF-8", std::nullopt},
        {"zh-HK", std::nullopt},
        {"zh_MO", std::nullopt},
        {"zh-Hant", std::nullopt},
        {"zh-Hant-CN", std::nullopt},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"fr_FR.UTF-8", std::nullopt},
        {"deu", std::nullopt},  // not a code the game knows, though it starts with one
        {"_DE", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(text::FromLocale(c.locale), c.lang) << '"' << c.locale << '"';
}

TEST_F(TextTest, APreferenceListGivesItsFirstLanguageTheGameSpeaks) {
    struct Case {
        std::vector<std::string> prefs;
        Lang lang;
    };
    const Case cases[] = {
        {{}, Lang::En},
        {{""}, Lang::En},
        {{"fr-FR", "it"}, Lang::En},
        {{"fr-FR", "de-CH", "es"}, Lang::De},
        {{"zh-TW", "zh-CN", "en"}, Lang::Zh},  // Traditional skipped, Simplified next
        {{"zh-Hant-TW", "es-419"}, Lang::Es},
        {{"en-US", "zh-CN"}, Lang::En},
        {{"C", "es_ES.UTF-8"}, Lang::Es},
    };
    for (const Case& c : cases) {
        std::string list;
        for (const auto& p : c.prefs) list += "\"" + p + "\" ";
        EXPECT_EQ(text::FromPreferences(c.prefs), c.lang) << list;
    }
}

TEST_F(TextTest, PlaceholdersFillFromTheArgumentsByNumber) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {"Get{0}Score", {"100"}, "Get100Score"},
        {"{1} / {0}", {"a", "b"}, "b / a"},                // out of order
        {"{0} and {0}", {"x"}, "x and x"},                 // repeated
        {"{0} of {1}", {"3"}, "3 of {1}"},                 // missing: the gap shows
        {"No number here", {"7"}, "No number here"},       // a row without one drops it
        {"{0}{1}", {"{1}", "x"}, "{1}x"},                  // an argument is not read again
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"{} {x} {0", {"a"}, "{} {x} {0"},                 // not placeholders
        {"{-1} {123}", {"a"}, "{-1} {123}"},
        {"", {"a"}, ""},
        {"最高分：{0}", {"12"}, "最高分：12"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::FormatWith(c.pattern, c.args), c.out) << c.pattern;
}

std::set<std::string> Placeholders(const std::string& s) {
    std::set<std::string> out;
    static const std::regex re(R"(\{[0-9]{1,2}\})");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) out.insert(it->str());
    return out;
}

// A translation that lost its number would show a number-less text; one
// with a number the English lacks would show "{1}".
TEST_F(TextTest, EveryTranslationHasTheEnglishPlaceholdersAndNoOther) {
    for (int k = 0; k < text::kTextCount; ++k) {
        const auto key = static_cast<text::T>(k);
        if (key == text::T::Date) continue;  // each language picks padded or bare digits; checked below
        const auto& words = text::detail::RowOf(key).words;
        const auto english = Placeholders(words[0]);
        for (int l = 1; l < text::kLangCount; ++l) {
            EXPECT_EQ(Placeholders(words[l]), english) << "entry " << k << " in " << text::Code(static_cast<Lang>(l))
                                                       << ": \"" << words[l] << "\" against \"" << words[0] << '"';
            EXPECT_STRNE(words[l], "") << "entry " << k;
        }
    }
}

TEST_F(TextTest, NumbersDaysAndTimesReadAsEachLanguageWritesThem) {
    struct Case {
        Lang lang;
        long long number;
        const char* grouped;
        const char* day;
        const char* day2;  // for 2026-12-31
        double seconds;
        const char* time;
    };
    const Case cases[] = {
        {Lang::En, 1234, "1,234", "2027-01-02", "2026-12-31", 3725, "1 h 02 min"},
        {Lang::De, 1234, "1.234", "02.01.2027", "31.12.2026", 249.9, "4 min 09 s"},
        {Lang::Es, 1234, "1234", "02/01/2027", "31/12/2026", 12, "12 s"},  // four digits stay together
        {Lang::Es, 12345, "12.345", "02/01/2027", "31/12/2026", 59.99, "59 s"},
        {Lang::Zh, 9876543, "9,876,543", "2027年1月2日", "2026年12月31日", 363780.5, "101小时03分"},
        {Lang::En, 999, "999", "2027-01-02", "2026-12-31", 60, "1 min 00 s"},
        {Lang::En, -1234567, "-1,234,567", "2027-01-02", "2026-12-31", -5, "0 s"},
        {Lang::De, 0, "0", "02.01.2027", "31.12.2026", std::numeric_limits<double>::quiet_NaN(), "0 s"},
        {Lang::De, 1, "1", "02.01.2027", "31.12.2026", 3600.0 * 1500, "1.500 h 00 min"},
    };
    for (const Case& c : cases) {
        text::SetCurrent(c.lang);
        SCOPED_TRACE(std::string(text::Code(c.lang)));
        EXPECT_EQ(text::Number(c.number), c.grouped);
        EXPECT_EQ(text::Date("2027-01-02"), c.day);
        EXPECT_EQ(text::Date("2026-12-31"), c.day2);
        EXPECT_EQ(text::Duration(c.seconds), c.time) << c.seconds;
    }
    EXPECT_EQ(text::Number(std::numeric_limits<long long>::min(), Lang::En), "-9,223,372,036,854,775,808");
    text::SetCurrent(Lang::Zh);
    // A day the records did not write as they should is shown as it stands.
    for (const char* odd : {"", "2027-1-2", "2027/01/02", "20270102xx", "yyyy-mm-dd"}) EXPECT_EQ(text::Date(odd), odd);
}

TEST_F(TextTest, ALabelFollowsALanguageChangeUntilGivenOtherWords) {
    zel::World world;
    auto* keyed = zel::GameObject::create("Keyed")->add_component<zel::Text>();
    auto* built = zel::GameObject::create("Built")->add_component<zel::Text>();
    text::Localize(keyed, text::T::FailHighestScore, {"42"});
    text::Localize(built, [] { return text::Format(text::T::KeysCannot, {text::Get(text::T::KeySpace)}); });
    EXPECT_EQ(keyed->text(), "Highest Score:42");
    EXPECT_EQ(built->text(), "Space cannot be chosen");

    text::SetCurrent(Lang::De);
    EXPECT_EQ(keyed->text(), "Rekord: 42");
    EXPECT_EQ(built->text(), "Leertaste ist nicht belegbar") << "the words are built again in the new language";

    // Words someone else put there stay; a hidden label catches up when shown.
    built->set_text("mine");
    keyed->game_object()->set_active(false);
    text::SetCurrent(Lang::Zh);
    EXPECT_EQ(built->text(), "mine");
    keyed->game_object()->set_active(true);
    EXPECT_EQ(keyed->text(), "最高分：42");

    // Set again each frame with the same entry, the label is not rewritten;
    // with a new number it is.
    text::LocalizeOnChange(keyed, text::T::FailHighestScore, {"42"});
    EXPECT_EQ(keyed->text(), "最高分：42");
    text::LocalizeOnChange(keyed, text::T::FailHighestScore, {"43"});
    EXPECT_EQ(keyed->text(), "最高分：43");
    text::LocalizeOnChange(built, text::T::KeysDone);
    EXPECT_EQ(built->text(), "按键已恢复默认") << "a label given other words is taken over";
}

}  // namespace
