// The largest text size drawn with the real font, in a landscape and a
// portrait window, on the screens the language walk does not reach: the
// keys page, the run's HUD and the fail panel (the walk takes the menu, the
// shop and the level select at this size too). Each frame is written as a
// PNG for a look, and every label must fit its box as the renderer lays it
// out.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/screenshot.h"
#include "content/menu/MenuNames.h"
#include "content_shots.h"
#include "platform/ui/text.h"
#include "progress/Options.h"
#include "run/GameManager.h"
#include "support/label_audit.h"

using namespace render_test;

namespace {

struct Size {
    int w, h;
};

class TextSizeShots : public ContentShots<::testing::TestWithParam<Size>> {
protected:
    void SetUp() override {
        if (!GlContext::get()) GTEST_SKIP() << GlContext::why_not();
        start_world(AdsMode::Offline, GetParam().w, GetParam().h);
        open_shots(GetParam().w, GetParam().h);
        Options::SetTextSize(150);
        Options::Apply();
        ASSERT_FLOAT_EQ(zel::Text::size_scale(), 1.5f);
    }
    void TearDown() override {
        zel::Text::set_size_scale(1);
        ContentShots::TearDown();
    }
    void check(const std::string& screen) {
        const Size s = GetParam();
        std::string file = "text150_" + std::to_string(s.w) + "x" + std::to_string(s.h) + "_" + screen + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        draw_shot(s.w, s.h, file);
        // What the words are is the language walk's to check; here, whether they fit.
        for (const std::string& f : label_audit::Faults(*world))
            if (f.find("catalogue") == std::string::npos) ADD_FAILURE() << screen << ": " << f;
    }
};

TEST_P(TextSizeShots, EveryScreenHoldsTheLargestText) {
    world->load_scene(menu_names::kScene);
    frames(60);
    tap(menu_names::kSettingsButton);
    frames(40);
    // The keys row is far down the settings' list: the wheel brings it up.
    const std::string keys = std::string(menu_names::kSettings) + "/" + menu_names::kKeys;
    const std::string list = std::string(menu_names::kSettings) + "/" + menu_names::kSettingsList;
    for (int i = 0; i < 40 && find(keys) && find(list); ++i) {
        const zel::Rect r = zel::ensure_rect_transform(find(keys))->screen_rect();
        const zel::Rect view = zel::ensure_rect_transform(find(list))->screen_rect();
        if (r.y >= view.y && r.y + r.height <= view.y + view.height) break;
        world->input().push_wheel({zel::ensure_rect_transform(find(list))->screen_center(), {0, -3}});
        frames(3);
    }
    tap(keys);
    frames(40);
    check("keys");
    tap(std::string(menu_names::kKeysPage) + "/" + menu_names::kHelpClose);
    frames(30);
    tap(std::string(menu_names::kSettings) + "/" + menu_names::kBack);
    frames(30);

    GameManager::Instance().initGame(1);
    frames(30);
    check("level hud");
    GameManager::Instance().initGame(0);
    frames(60);
    check("endless hud");
    GameManager::Instance().endGame(false);
    frames(60);
    check("fail panel");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextSizeShots, ::testing::Values(Size{1280, 720}, Size{720, 1280}),
                         [](const auto& info) { return std::string(info.param.w > info.param.h ? "Landscape" : "Portrait"); });

}  // namespace
