// The run at every window shape a player meets, from a portrait phone to
// 21:9: the HUD's pieces lie apart and inside the window, the camera keeps
// the tube's width in sight, the first frame of a run is the run, the
// "Copied" toast hides no button, and the last level's bar names no level
// after it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/RunSceneNames.h"
#include "platform/scene/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "run/MainView.h"
#include "screens/FailView.h"
#include "screens/widgets/ToastView.h"
#include "run_scene_fixture.h"

namespace {

namespace names = run_scene_names;

struct Shape {
    int w, h;
};

const Shape kShapes[] = {{1280, 720}, {720, 1280}, {1080, 2340}, {2560, 1080}, {1920, 1080}};

std::string str(const zel::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// Overlapping by more than a rounding's worth (sharing an edge is not).
bool overlap(const zel::Rect& a, const zel::Rect& b) {
    return a.x + 0.5f < b.x + b.width && b.x + 0.5f < a.x + a.width && a.y + 0.5f < b.y + b.height &&
           b.y + 0.5f < a.y + a.height;
}

// What an element shows: the box holding the rectangles of its shown
// pictures and labels, its own and its children's.
std::optional<zel::Rect> shown(zel::GameObject* g) {
    if (!g || !g->active_in_hierarchy()) return std::nullopt;
    std::optional<zel::Rect> box;
    std::vector<zel::GameObject*> stack{g};
    while (!stack.empty()) {
        zel::GameObject* o = stack.back();
        stack.pop_back();
        if (!o->active_in_hierarchy()) continue;
        if (auto* gr = o->get_component<zel::Graphic>(); gr && gr->enabled()) {
            const zel::Rect r = o->get_component<zel::RectTransform>()->screen_rect();
            box = box ? zel::Rect::from_min_max(glm::min(box->min(), r.min()), glm::max(box->max(), r.max())) : r;
        }
        for (auto& c : o->children()) stack.push_back(c.get());
    }
    return box;
}

zel::GameObject* below(zel::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (auto& c : root->children())
        if (zel::GameObject* g = below(c.get(), name)) return g;
    return nullptr;
}

class RunShapes : public run_scene_test::RunSceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        RunSceneFixture::SetUp();
        world->input().set_screen_size({static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)});
    }
    zel::Rect window() const { return {0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }

    // The HUD's pieces: each inside the window, none over another.
    void checkHud(const std::string& when) {
        SCOPED_TRACE(when);
        struct Piece {
            const char* what;
            std::vector<const char*> parts;
        };
        const Piece pieces[] = {{"score", {names::kScoreTxt}},
                                {"gems", {names::kCoinBg}},
                                {"bar", {"MisSliderRim", names::kMisSlider}},
                                {"hint", {names::kHint}},
                                {"finger", {names::kFinger}}};
        std::vector<std::pair<std::string, zel::Rect>> seen;
        for (const Piece& p : pieces) {
            std::optional<zel::Rect> box;
            for (const char* part : p.parts) {
                // The fail panel has a score label of its own.
                zel::GameObject* g = below(world->find(names::kCanvas), part);
                ASSERT_NE(g, nullptr) << part;
                if (auto r = shown(g))
                    box = box ? zel::Rect::from_min_max(glm::min(box->min(), r->min()), glm::max(box->max(), r->max()))
                              : *r;
            }
            if (!box) continue;
            const zel::Rect w = window();
            EXPECT_TRUE(box->x >= w.x - 0.5f && box->y >= w.y - 0.5f && box->max().x <= w.width + 0.5f &&
                        box->max().y <= w.height + 0.5f)
                << p.what << " " << str(*box) << " is cut by the window's edge";
            for (const auto& [other, r] : seen)
                EXPECT_FALSE(overlap(*box, r)) << p.what << " " << str(*box) << " lies over " << other << " " << str(r);
            seen.emplace_back(p.what, *box);
        }
        EXPECT_GE(seen.size(), 2u);
    }
};

TEST_P(RunShapes, NoPieceOfTheHudLiesOverAnother) {
    // A level waiting for its first touch: the bar, the gems, the hint and
    // the finger sweeping to and fro.
    MainView* v = startRun(3);
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 8; ++i) {
        checkHud("level, waiting, frame " + std::to_string(i * 15));
        frames(15);
    }
    v->clickStartGame();
    frames(30);
    checkHud("level, running");
}

TEST_P(RunShapes, NoPieceOfTheEndlessHudLiesOverAnother) {
    MainView* v = startRun(0);
    ASSERT_NE(v, nullptr);
    frames(30);
    ASSERT_TRUE(v->m_scoreTxt->game_object()->active_in_hierarchy());
    checkHud("endless");
}

TEST_P(RunShapes, TheCameraSeesAtLeastTheWidthA16By9WindowSees) {
    MainView* v = startRun(0);
    ASSERT_NE(v, nullptr);
    zel::Camera* cam = zel::Camera::main();
    ASSERT_NE(cam, nullptr);
    // The width of the ball on screen, as a share of the window's: the
    // same view across gives the same share, whatever the height.
    auto ballShare = [&](zel::Vec2 screen) {
        const zel::Vec3 c = v->m_ballObj->transform().position();
        const zel::Vec3 side = cam->transform().right() * 0.5f;
        const zel::Vec3 a = cam->world_to_screen_point(c - side, screen), b = cam->world_to_screen_point(c + side, screen);
        return std::abs(b.x - a.x) / screen.x;
    };
    const float wide = ballShare({1280, 720});
    const zel::Vec2 screen{static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
    EXPECT_LE(ballShare(screen), wide * 1.01f) << "the view across is narrower than a 16:9 window's";
    // A window as wide as 16:9 or wider keeps the authored vertical view.
    if (screen.x / screen.y >= 16.0f / 9.0f - 1e-3f) {
        EXPECT_FLOAT_EQ(cam->vertical_fov(screen.x / screen.y), cam->field_of_view);
    }
}

TEST_P(RunShapes, TheCopiedToastHidesNoButtonOfTheFailPanel) {
    MainView* v = startRun(0);
    ASSERT_NE(v, nullptr);
    frames(10);
    gm->endGame(false);
    frames(90);  // the panel pops in and settles
    auto* fail = v->m_faileView->get_component<FailView>();
    ASSERT_NE(fail, nullptr);
    fail->clickShare();
    frames(1);
    zel::GameObject* toast = world->find("Toast");
    ASSERT_NE(toast, nullptr);
    ToastView* view = toast->get_component<ToastView>();
    ASSERT_TRUE(view->pill()->active_in_hierarchy());
    const zel::Rect pill = view->pill()->get_component<zel::RectTransform>()->screen_rect();
    const zel::Rect w = window();
    EXPECT_TRUE(pill.x >= 0 && pill.y >= 0 && pill.max().x <= w.width && pill.max().y <= w.height) << str(pill);
    int buttons = 0;
    std::vector<zel::GameObject*> stack{v->m_faileView.get()};
    while (!stack.empty()) {
        zel::GameObject* g = stack.back();
        stack.pop_back();
        if (!g->active_in_hierarchy()) continue;
        if (auto* b = g->get_component<zel::Button>(); b && b->is_active_and_enabled()) {
            ++buttons;
            const zel::Rect r = g->get_component<zel::RectTransform>()->screen_rect();
            EXPECT_FALSE(overlap(pill, r)) << "the toast " << str(pill) << " covers " << g->name() << " " << str(r);
        }
        for (auto& c : g->children()) stack.push_back(c.get());
    }
    EXPECT_GE(buttons, 4);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunShapes, ::testing::ValuesIn(kShapes), [](const auto& info) {
    return "W" + std::to_string(info.param.w) + "H" + std::to_string(info.param.h);
});

using RunStart = run_scene_test::RunSceneFixture;

// The frame that builds the run scene ends with the scene set up, so the
// picture a host draws after it is the run: the track, and in an endless
// run no level bar.
TEST_F(RunStart, TheFirstFrameOfARunShowsTheRun) {
    for (int tp : {0, 3}) {
        SCOPED_TRACE("game type " + std::to_string(tp));
        gm->initGame(tp);
        zel::GameObject* root = nullptr;
        for (int i = 0; i < 5 && !root; ++i) {
            frames(1);
            root = world->find(names::kRoot);
        }
        ASSERT_NE(root, nullptr);
        auto* v = root->get_component<MainView>();
        EXPECT_EQ(v->m_tunnels.size(), MainView::kWindowSize) << "the track is not laid";
        EXPECT_EQ(v->m_misSlider->game_object()->active_in_hierarchy(), tp != 0);
        zel::GameObject* rim = world->find("MisSliderRim");
        ASSERT_NE(rim, nullptr);
        EXPECT_EQ(rim->get_component<zel::Image>()->enabled(), tp != 0) << "the bar's rim without its bar";
        if (tp != 0) {
            EXPECT_EQ(v->m_misSLv->text(), "3");
            EXPECT_EQ(v->m_misNLv->text(), "4");
        }
    }
}

TEST_F(RunStart, TheLastLevelsBarNamesNoLevelAfterIt) {
    MainView* v = startRun(50);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_misSLv->text(), "50");
    EXPECT_EQ(v->m_misNLv->text(), MainView::kLastLevelMark);
    v = startRun(49);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_misNLv->text(), "50");
}

}  // namespace
