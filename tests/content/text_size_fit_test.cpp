// The largest text size on every page of the menu, in a landscape and a
// portrait window: every label still shows its text, no line is wider than
// its label, and every label stays inside the card of its page (a list's
// rows inside the list).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdsSetup.h"
#include "content/Content.h"
#include "content/menu/MenuNames.h"
#include "content/menu/ShopNames.h"
#include "content/panels/Panels.h"
#include "content/scenes/RunSceneNames.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "progress/Options.h"
#include "run/GameManager.h"
#include "screens/MainMenuView.h"
#include "support/fresh_process.h"

namespace {

namespace names = menu_names;

// One window to test in. The name becomes the suffix of the test's name and opens each failure
// message; the size is given to the world as its screen size.
struct Shape {
    const char* name;
    zel::Vec2 size;
};

// Each test gets its own world with the menu scene loaded, drives it by simulated taps and then
// measures the labels that are showing.
class TextSizeFit : public FreshProcessTest, public ::testing::WithParamInterface<Shape> {
protected:
    std::unique_ptr<zel::World> world;

    void SetUp() override {
        FreshProcessTest::SetUp();
        RegisterContent();
        // Set before the world and its scene exist, so the labels are at this size from their
        // first frame. 150 is a percentage: the menu test expects a scale of 1.5 from it.
        Options::SetTextSize(150);
        world = std::make_unique<zel::World>();
        world->input().set_screen_size(GetParam().size);
        zel::UiSystem::install(*world);
        CreateAdsManager();
        world->load_scene(names::kScene);
        frames(2);
    }
    void TearDown() override {
        world.reset();
        // This is static, so the page a test left showing would otherwise carry over into the next
        // test of the same process.
        MainMenuView::m_showPage = 0;
        FreshProcessTest::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0f / 60);
    }
    // "Page/Control": the control of that name anywhere below the page.
    zel::GameObject* find(const std::string& path) {
        // Only the first slash splits the path: "A/B/C" looks below A for one object named "B/C".
        // Without a slash the top object itself is the answer, and null comes back when nothing
        // matches.
        const size_t slash = path.find('/');
        zel::GameObject* top = world->find(path.substr(0, slash));
        if (!top || slash == std::string::npos) return top;
        const std::string name = path.substr(slash + 1);
        // Depth first, a child before its own children, so the first match in that order wins when
        // names repeat. It is a std::function because the lambda calls itself.
        std::function<zel::GameObject*(zel::Transform*)> below = [&](zel::Transform* t) -> zel::GameObject* {
            for (size_t i = 0; i < t->child_count(); ++i) {
                zel::Transform* c = t->child(i);
                if (c->game_object()->name() == name) return c->game_object();
                if (zel::GameObject* hit = below(c)) return hit;
            }
            return nullptr;
        };
        return below(&top->transform());
    }

    // Checks every shown label below root; card is the rectangle they must
    // stay in (its screen rectangle).
    void checkLabels(zel::GameObject* root, zel::Rect card, const std::string& where, int least = 3) {
        ASSERT_NE(root, nullptr) << where;
        int labels = 0;
        std::function<void(zel::Transform*, zel::Rect)> walk = [&](zel::Transform* t, zel::Rect box) {
            zel::GameObject* obj = t->game_object();
            // Leaves out the whole subtree too, so labels on a hidden tab are neither measured nor
            // counted.
            if (!obj->active_self()) return;
            // A list's rows answer to the list's view, wherever it is scrolled.
            if (obj->get_component<zel::ScrollView>()) box = zel::ensure_rect_transform(obj)->screen_rect();
            // The box equals the card until the walk enters a scroll view, so a different x or
            // width marks a label as a list's row.
            const bool inList = box.width != card.width || box.x != card.x;
            if (auto* text = obj->get_component<zel::Text>(); text && !text->text().empty()) {
                ++labels;
                const std::string at = where + ": \"" + text->text() + "\" (" + obj->name() + ")";
                EXPECT_GT(text->drawn_font_size(), 0) << at;
                EXPECT_FALSE(text->layout().empty()) << at << " shows nothing";
                // Line widths are compared with the label's own rect; the screen rect below serves
                // only for its place in the card.
                const float width = zel::ensure_rect_transform(obj)->rect().width;
                for (const zel::TextLine& line : text->layout()) EXPECT_LE(line.width, width + 0.5f) << at;
                const zel::Rect r = zel::ensure_rect_transform(obj)->screen_rect();
                // A row that is not wholly in view vertically is skipped, since scrolling may cut
                // it. With a list from y 100 to 500, a row from 480 to 520 is passed over.
                if (!inList || (r.y >= box.y && r.y + r.height <= box.y + box.height)) {
                    EXPECT_GE(r.x, box.x - 1) << at << " spills left";
                    EXPECT_LE(r.x + r.width, box.x + box.width + 1) << at << " spills right";
                    // Rows in a list have already met the vertical bounds in the condition above.
                    if (!inList) {
                        EXPECT_GE(r.y, box.y - 1) << at << " spills below";
                        EXPECT_LE(r.y + r.height, box.y + box.height + 1) << at << " spills above";
                    }
                }
            }
            // The box is passed by value, so a list's rectangle holds for its own subtree and its
            // siblings still answer to the card.
            for (size_t i = 0; i < t->child_count(); ++i) walk(t->child(i), box);
        };
        walk(&root->transform(), card);
        // Without a minimum, a page that failed to open would pass with nothing measured.
        EXPECT_GE(labels, least) << where;
    }
    void checkPage(const std::string& page, const std::string& where, const char* card = names::kPanel) {
        zel::GameObject* panel = find(page + "/" + card);
        ASSERT_NE(panel, nullptr) << where;
        checkLabels(panel, zel::ensure_rect_transform(panel)->screen_rect(), where);
    }
    void tap(const std::string& path) {
        zel::GameObject* obj = find(path);
        ASSERT_NE(obj, nullptr) << path;
        const zel::Vec2 at = zel::ensure_rect_transform(obj)->screen_center();
        world->input().push_pointer({zel::PointerEvent::Type::Down, at, 0});
        // The press gets a frame of its own before the release is queued. The 40 frames after the
        // release, about two thirds of a second, let the page change before anything is measured.
        frames(1);
        world->input().push_pointer({zel::PointerEvent::Type::Up, at, 0});
        frames(40);
    }
};

TEST_P(TextSizeFit, EveryMenuPageHoldsItsTextAtTheLargestSize) {
    ASSERT_FLOAT_EQ(zel::Text::size_scale(), 1.5f);
    const std::string shape = GetParam().name;
    tap(names::kSettingsButton);
    checkPage(names::kSettings, shape + " settings");
    tap(std::string(names::kSettings) + "/" + names::kBack);
    tap(names::kRecordsButton);
    for (const char* tab : {names::kRecordsTabTotals, names::kRecordsTabRuns, names::kRecordsTabAchievements}) {
        tap(std::string(names::kRecords) + "/" + tab);
        checkPage(names::kRecords, shape + " records " + tab);
    }
    tap(std::string(names::kRecords) + "/" + names::kBack);

    // The keys page is reached through the settings, so both are closed again before the shop is
    // opened from the menu.
    tap(names::kSettingsButton);
    tap(std::string(names::kSettings) + "/" + names::kKeys);
    checkPage(names::kKeysPage, shape + " keys");
    tap(std::string(names::kKeysPage) + "/" + names::kHelpClose);
    tap(std::string(names::kSettings) + "/" + names::kBack);

    namespace shop = shop_names;
    tap(names::kShopButton);
    for (const char* tab : {shop::kTabA, shop::kTabB, shop::kTabC}) {
        tap(std::string(shop::kShop) + "/" + tab);
        checkPage(shop::kShop, shape + " shop " + tab, shop::kCard);
    }
    tap(std::string(shop::kShop) + "/" + shop::kBack);
    tap(names::kLevelButton);
    for (const char* tab : {shop::kTab1, shop::kTab2}) {
        tap(std::string(shop::kLevels) + "/" + tab);
        checkPage(shop::kLevels, shape + " levels " + tab, shop::kCard);
    }
}

// The run's own labels at the largest size: the HUD of the endless run and
// of a level, and the fail panel.
TEST_P(TextSizeFit, TheRunsLabelsHoldTheirTextAtTheLargestSize) {
    const std::string shape = GetParam().name;
    // The HUD has no card, so its labels are held to the whole window.
    const zel::Rect screen{0, 0, GetParam().size.x, GetParam().size.y};
    // 1 starts a level and 0 the endless run. The endless run comes last, so it is the one that
    // ends in the fail panel below.
    for (int tp : {1, 0}) {
        GameManager::Instance().initGame(tp);
        frames(30);
        // The endless run's: its points and its gems; a level's also its bar.
        checkLabels(find(run_scene_names::kHud), screen, shape + (tp ? " level HUD" : " endless HUD"), tp ? 4 : 2);
    }
    GameManager::Instance().endGame(false);
    frames(60);
    checkPage(panel_names::kFailPanel, shape + " fail panel", panel_names::kCard);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextSizeFit,
                         ::testing::Values(Shape{"landscape", {1280, 720}}, Shape{"portrait", {720, 1280}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
