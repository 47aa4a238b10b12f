// Every menu screen in every language, laid out with the real font: each
// label with words must show its catalogue entry in the language spoken and
// fit its box; a change of language on a page shown reaches its labels at
// once. The frames are written as PNGs for a look.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/screenshot.h"

#include "content/menu/MenuNames.h"
#include "content/menu/QuitQuestion.h"
#include "content/menu/ShopNames.h"
#include "content_shots.h"
#include "engine/text/Texts.h"
#include "platform/render/font.h"
#include "platform/ui/selectable.h"
#include "progress/Records.h"
#include "progress/SaveDataManager.h"
#include "screens/settings/LanguageSetting.h"
#include "support/label_audit.h"

using namespace render_test;

namespace {

struct Case {
    text::Lang lang;
    int w, h;
};

std::string Tag(const Case& c) {
    return std::string(text::Code(c.lang)) + (c.w > c.h ? "_Landscape" : "_Portrait");
}

class LanguageWalk : public ContentShots<::testing::TestWithParam<Case>> {
protected:
    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        const Case c = GetParam();
        start_world(AdsMode::Offline, c.w, c.h);
        open_shots(c.w, c.h);
        text::SetCurrent(c.lang);
    }
    void TearDown() override {
        text::SetCurrent(text::Lang::En);
        ContentShots::TearDown();
    }
    // As the renderer draws a bold label: its face's advances, line by line.
    const label_audit::BoldWidth boldWidth = [fonts = zel::render::shared_font_set()](const zel::Text& t) {
        float widest = 0;
        std::string_view rest = t.text();
        while (fonts) {
            const size_t nl = rest.find('\n');
            widest = std::max(widest, fonts->face(zel::render::FaceStyle::Bold).measure_em(rest.substr(0, nl)) *
                                          static_cast<float>(t.drawn_font_size()));
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
        }
        return fonts ? widest : t.preferred_width();
    };
    // A press of the named button, for one a list may have scrolled away.
    void click(const std::string& path) {
        zel::GameObject* obj = find(path);
        ASSERT_NE(obj, nullptr) << path;
        auto* button = obj->get_component<zel::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->on_click.invoke();
        frames(1);
    }
    void key(zel::Key k) {
        world->input().push_key(k, true);
        frames(1);
        world->input().push_key(k, false);
        frames(1);
    }
    void recordsTabs(const std::string& shot) {
        const std::string page = std::string(menu_names::kRecords) + "/";
        check(shot + " totals");
        tap(page + menu_names::kRecordsTabRuns);
        frames(10);
        check(shot + " best runs");
        tap(page + menu_names::kRecordsTabAchievements);
        frames(10);
        check(shot + " achievements");
        tap(page + menu_names::kRecordsTabTotals);
        frames(5);
    }
    // Draws the frame (which lays the labels out with the font) and checks it.
    void check(const std::string& screen) {
        const Case c = GetParam();
        renderer.draw(*world, c.w, c.h);
        std::string file = Tag(c) + "_" + screen + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        EXPECT_TRUE(app::window::write_png(out / file, c.w, c.h, renderer.read_pixels(c.w, c.h)));
        for (const std::string& f : label_audit::Faults(*world, boldWidth)) ADD_FAILURE() << screen << ": " << f;
    }
};

TEST_P(LanguageWalk, EveryMenuScreenSpeaksTheLanguageAndFits) {
    world->load_scene(menu_names::kScene);
    frames(60);
    check("menu");

    tap(menu_names::kShopButton);
    frames(40);
    check("shop");
    tap(std::string(shop_names::kShop) + "/Item_4");
    frames(40);
    check("condition");
    tap("BallInfo/Sure");
    frames(30);
    tap(std::string(shop_names::kShop) + "/" + shop_names::kTabC);
    frames(20);
    check("shop tubes");
    tap(std::string(shop_names::kShop) + "/" + shop_names::kBack);
    frames(30);

    tap(menu_names::kLevelButton);
    frames(40);
    check("levels");
    tap(std::string(shop_names::kLevels) + "/" + shop_names::kTab2);
    frames(20);
    check("trials");
    tap(std::string(shop_names::kLevels) + "/" + shop_names::kBack);
    frames(30);

    tap(menu_names::kSettingsButton);
    frames(40);
    check("settings");
    tap("Settings/Help");
    frames(30);
    for (int page = 0; page < menu_names::kHelpPages; ++page) {
        check("help page " + std::to_string(page));
        tap("Help/Next");
        frames(20);
    }
    tap("Help/Close");
    frames(10);

    // The picker moves through every language; the page follows each at once.
    for (int i = 0; i < text::kLangCount; ++i) {
        tap("Settings/Language");
        frames(1);
        check(std::string("settings after a press, in ") + std::string(text::Code(text::Current())));
    }
    EXPECT_EQ(text::Current(), GetParam().lang) << "four presses come round";

    // The keys page names the keys in the language, also in a refusal.
    click(std::string("Settings/") + menu_names::kKeys);
    frames(40);
    check("keys");
    const std::string keysPage = std::string(menu_names::kKeysPage) + "/";
    tap(keysPage + "KeySteerLeft");
    frames(2);
    check("keys waiting");
    key(zel::Key::D);
    frames(2);
    check("keys key taken");
    key(zel::Key::Escape);
    tap(keysPage + "Reset");
    frames(2);
    check("keys reset");
    tap(keysPage + menu_names::kHelpClose);
    frames(30);
    tap("Settings/Back");
    frames(30);

    // The records, first with no run yet, then with long numbers, hours
    // played and days.
    const std::string records = std::string(menu_names::kRecords) + "/";
    tap(menu_names::kRecordsButton);
    frames(40);
    recordsTabs("records empty");
    tap(records + menu_names::kBack);
    frames(30);
    Records::Instance().fromJson(
        R"({"runs":12345,"points":9876543,"gems":54321,"levelsWon":48,"revives":1234,"seconds":363780.5,)"
        R"("best":[{"points":12345,"gems":40,"date":"2026-12-31"},{"points":987,"gems":3,"date":"2027-01-02"}]})");
    UserInfo& user = SaveDataManager::Instance().getUserInfo();
    user.BestScore = 12345;
    for (int ball : {2, 3, 7}) user.BallABuyTp[static_cast<size_t>(ball)] = 1;
    tap(menu_names::kRecordsButton);
    frames(40);
    recordsTabs("records");
    tap(records + menu_names::kBack);
    frames(30);

    std::function<void(bool)> answer = [](bool) {};
    ASSERT_TRUE(content::AskQuitInGame(answer));
    frames(30);
    check("quit question");
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (int l = 0; l < text::kLangCount; ++l)
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) out.push_back({static_cast<text::Lang>(l), w, h});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return Tag(info.param); });

}  // namespace
