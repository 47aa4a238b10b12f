// Which language the game starts in: the stored pick, else the desktop's
// locales in gettext's order, else English.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "screens/settings/LanguageSetting.h"
#include "support/fresh_process.h"

namespace {

using text::Lang;

// The position in this array is a shared index: saved_[i] holds the old value of kVars[i], and the
// values array in environment() lists its arguments in the same order. Reorder one and the other
// must follow.
constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The four variables as a test sets them, the test's own values put back after.
class LanguageSettingTest : public FreshProcessTest {
protected:
    void SetUp() override {
        FreshProcessTest::SetUp();
        for (const char* v : kVars) {
            // The value is copied at once, because a later setenv or unsetenv may invalidate the
            // pointer getenv returned. nullopt keeps "not set" apart from "set to an empty
            // string", so TearDown can restore either.
            const char* now = std::getenv(v);
            saved_.push_back(now ? std::optional<std::string>(now) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVars); ++i)
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        // The current language is process-wide, so it goes back to English here or a test's last
        // pick would carry over.
        text::SetCurrent(Lang::En);
        FreshProcessTest::TearDown();
    }
    // nullptr leaves a variable unset.
    static void environment(const char* language, const char* all, const char* messages, const char* lang) {
        const char* values[] = {language, all, messages, lang};
        for (size_t i = 0; i < std::size(kVars); ++i)
            if (values[i])
                setenv(kVars[i], values[i], 1);
            else
                unsetenv(kVars[i]);
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LanguageSettingTest, TheDesktopsLocalesComeInGettextsOrder) {
    struct Case {
        const char *language, *all, *messages, *lang;
        std::vector<std::string> locales;
        Lang chosen;
    };
    // Each row gives the four variables, the list they must produce and the language picked from
    // it. For "fr:es_ES" with LC_ALL de_DE the list entries come first, giving fr, es_ES, de_DE;
    // fr matches nothing, es_ES gives Es, and de_DE is not reached. zh_CN gives Zh, while zh_TW is
    // passed over.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {}, Lang::En},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de_DE.UTF-8"}, Lang::De},
        {nullptr, nullptr, "es_MX", "de_DE.UTF-8", {"es_MX"}, Lang::Es},
        {nullptr, "zh_CN", "es_MX", "de_DE.UTF-8", {"zh_CN"}, Lang::Zh},
        {nullptr, "", "", "es_MX", {"es_MX"}, Lang::Es},  // set but empty counts as unset
        {"de:es", nullptr, nullptr, "zh_CN.UTF-8", {"de", "es", "zh_CN.UTF-8"}, Lang::De},
        {"fr:es_ES", "de_DE", nullptr, nullptr, {"fr", "es_ES", "de_DE"}, Lang::Es},
        {"zh_TW:de", nullptr, nullptr, "en_US.UTF-8", {"zh_TW", "de", "en_US.UTF-8"}, Lang::De},
        {"::es::", nullptr, nullptr, "en_US", {"es", "en_US"}, Lang::Es},
        {"de", "C", nullptr, "es_ES", {"C"}, Lang::En},      // a C locale ignores the list
        {"de", nullptr, nullptr, "POSIX", {"POSIX"}, Lang::En},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", {"zh_TW.UTF-8"}, Lang::En},
        {nullptr, nullptr, nullptr, "xx_YY", {"xx_YY"}, Lang::En},
        {"es", nullptr, nullptr, nullptr, {"es"}, Lang::Es},  // the list alone still says what the player wants
    };
    for (const Case& c : cases) {
        environment(c.language, c.all, c.messages, c.lang);
        const auto locales = LanguageSetting::EnvironmentLocales();
        // The quotes make an empty entry visible in a failure's trace.
        std::string shown;
        for (const auto& l : locales) shown += "\"" + l + "\" ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(locales, c.locales);
        EXPECT_EQ(text::FromPreferences(locales), c.chosen);
    }
}

TEST_F(LanguageSettingTest, TheStoredPickBeatsTheSystemAndAStrangeOneIsIgnored) {
    LanguageSetting::ApplyAtStart({"de_DE.UTF-8"});
    EXPECT_EQ(text::Current(), Lang::De) << "nothing stored: the system's";

    ASSERT_TRUE(LanguageSetting::Choose(Lang::Zh));
    EXPECT_EQ(zel::prefs().get_string(LanguageSetting::kKey, ""), "zh");
    // Back to English first, so the Zh expected below can come only from the stored pick.
    text::SetCurrent(Lang::En);
    LanguageSetting::ApplyAtStart({"de_DE.UTF-8"});
    EXPECT_EQ(text::Current(), Lang::Zh);

    // The three outcomes stay distinguishable: En would mean nothing was applied, De that the
    // stored code was taken, and Es that it was ignored for the system's locale. "zh_TW" is a
    // locale, not a bare code, so it counts as strange here.
    for (const char* odd : {"klingon", "", "zh_TW", "DE"}) {
        SCOPED_TRACE(odd);
        zel::prefs().set_string(LanguageSetting::kKey, odd);
        text::SetCurrent(Lang::En);
        LanguageSetting::ApplyAtStart({"es"});
        // A code in capitals is still a code; anything else falls to the system.
        EXPECT_EQ(text::Current(), std::string(odd) == "DE" ? Lang::De : Lang::Es);
    }
}

}  // namespace
