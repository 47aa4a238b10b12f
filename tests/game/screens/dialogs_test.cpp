// The dialog service: opening under the dialog layer, wiring by object
// names, the loading overlays, the number text and the floating text.
#include <gtest/gtest.h>

#include "engine/base/Singleton.h"
#include "platform/check.h"
#include "platform/resources.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "screens/dialogs/PopDialogControl.h"
#include "screens/dialogs/TipsDialogView.h"
#include "screens/dialogs/UiUtil.h"
#include "support/kept_registrations.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A bare Button with no image or rect setup is enough here, since the tests fire on_click directly
// and send no pointer at the widget.
zel::Button* button(const char* name, zel::Transform* parent) {
    return zel::GameObject::create(name, parent)->add_component<zel::Button>();
}

// A template with every named part, one "button" of them on a hidden branch.
zel::GameObject* buildDialog(zel::Transform* parent, const char* name) {
    auto* root = zel::GameObject::create(name, parent);
    zel::ensure_rect_transform(root);
    // The offset gives the placement test its contrast: the opened dialog is expected at (0, 0,
    // 0), which a root left at (5, 6, 0) would fail.
    root->transform().set_local_position({5, 6, 0});
    auto* tip = zel::GameObject::create("tip", &root->transform())->add_component<zel::Text>();
    // This text marks an untouched label: a test that still reads "template" knows the call set no
    // message.
    tip->set_text("template");
    for (const char* b : {"button", "button1", "close", "sure"}) button(b, &root->transform());
    // A second "button" under an inactive parent. Wiring by name has to pass it over, and a click
    // on it would raise the test's counter if it did not.
    auto* hidden = zel::GameObject::create("Hidden", &root->transform());
    button("button", &hidden->transform());
    hidden->set_active(false);
    return root;
}

// Gives a test new singletons, an empty world and small prefabs under the paths the service loads.
// The world is destroyed before the singletons are reset, so objects going away with it still meet
// the singletons they ran with.
class Dialogs : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        Util::SingletonRegistry::resetAll();
        world = std::make_unique<zel::World>();
        zel::Resources::add_prefab("Test/Dialog", [](zel::Transform* p) { return buildDialog(p, "Dialog"); });
        // The tips prefab has the same named parts plus a view, because popTipsDialog() puts its
        // message in the view's m_Content.
        zel::Resources::add_prefab(PopDialogControl::kTipsDialog, [](zel::Transform* p) {
            auto* root = buildDialog(p, "TipsDialog");
            auto* view = root->add_component<TipsDialogView>();
            view->m_Content.reset(zel::GameObject::create("Content", &root->transform())->add_component<zel::Text>());
            return root;
        });
        zel::Resources::add_prefab(PopDialogControl::kLoading, [](zel::Transform* p) {
            return zel::GameObject::create("loading", p);
        });
        zel::Resources::add_prefab(UiUtil::kShowText, [](zel::Transform* p) {
            auto* root = zel::GameObject::create("ShowText", p);
            zel::GameObject::create("Text", &root->transform())->add_component<zel::Text>();
            return root;
        });
    }
    void TearDown() override {
        world.reset();
        Util::SingletonRegistry::resetAll();
    }
    // Makes a root object under the name the service searches for: "SecPage" for dialogs,
    // "SecPageCanvas" for the loading overlays.
    zel::GameObject* layer(const char* name, bool active = true) {
        auto* l = zel::GameObject::create(name);
        l->set_active(active);
        return l;
    }
    // Invokes the button's event without a hit test, so a button on the hidden branch can be
    // clicked too. The path must exist under the dialog, since the result of find() is used
    // unchecked.
    static void click(zel::GameObject* dialog, const std::string& path) {
        dialog->transform().find(path)->game_object()->get_component<zel::Button>()->on_click.invoke();
    }
    static std::string tip(zel::GameObject* dialog) {
        return dialog->transform().find("tip")->game_object()->get_component<zel::Text>()->text();
    }
    PopDialogControl& pop() { return PopDialogControl::Instance(); }

    std::unique_ptr<zel::World> world;
};

TEST_F(Dialogs, WithoutAnActiveDialogLayerNothingOpens) {
    layer("SecPage", false);
    // Counted after the layer is made, so a dialog placed at the top level of the world would show
    // up as one root more.
    const size_t roots = world->roots().size();
    int ran = 0;
    EXPECT_EQ(pop().popSecPageDialog("Test/Dialog"), nullptr);
    EXPECT_EQ(pop().popSecPageDialog("Test/Dialog", [&] { ++ran; }), nullptr);
    EXPECT_EQ(pop().popSecPageDialog("Test/Dialog", "hi", [&] { ++ran; }, [&] { ++ran; }), nullptr);
    EXPECT_EQ(pop().popTipsDialog("hi", [&] { ++ran; }, nullptr), nullptr);
    // The frame gives deferred work a chance to run before the roots and the callbacks are
    // counted.
    world->frame(kDt);
    EXPECT_EQ(world->roots().size(), roots);
    EXPECT_EQ(ran, 0);
}

TEST_F(Dialogs, ADialogOpensUnderTheLayerKeepingItsPlacementAndEmptyOrUnknownPathsOpenNothing) {
    zel::GameObject* l = layer("SecPage");
    zel::GameObject* d = pop().popSecPageDialog("Test/Dialog");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->transform().parent(), &l->transform());
    EXPECT_EQ(d->transform().local_position(), zel::Vec3(0, 0, 0)) << "at the origin, as instantiated";
    // Has to exist before the two bad paths are tried, so that it counts the check failure the
    // second one raises.
    zel::ExpectCheckFailures unknown;
    EXPECT_EQ(pop().popSecPageDialog(""), nullptr);
    EXPECT_EQ(pop().popSecPageDialog("Test/None"), nullptr);
    EXPECT_EQ(unknown.count(), 1) << "an empty path asks for nothing; an unknown one is a fault";
    EXPECT_EQ(l->transform().child_count(), 1u);
}

TEST_F(Dialogs, ButtonsAreWiredByNameOnActiveObjectsOnly) {
    layer("SecPage");
    int func = 0, funca = 0;
    // The two-argument form wires "button" alone: of the three clicks below, the first takes func
    // to 1 and the other two leave it there.
    zel::GameObject* d = pop().popSecPageDialog("Test/Dialog", [&] { ++func; });
    click(d, "button");
    click(d, "Hidden/button");
    click(d, "close");
    EXPECT_EQ(func, 1);

    // A second dialog with its own buttons; click() searches below d, so the first dialog plays no
    // part. The four clicks take func from 1 to 2 and funca from 0 to 2.
    d = pop().popSecPageDialog("Test/Dialog", "the message", [&] { ++func; }, [&] { ++funca; });
    EXPECT_EQ(tip(d), "the message");
    click(d, "button");
    click(d, "button1");
    click(d, "close");
    click(d, "sure");
    EXPECT_EQ(func, 2);
    EXPECT_EQ(funca, 2);
}

TEST_F(Dialogs, TheFourArgumentFormWithoutItsSecondCallbackShowsAndWiresNothing) {
    layer("SecPage");
    int func = 0;
    // With the second callback null the call still opens the dialog, but the message and the first
    // callback are dropped with it: the label keeps its template text and "button" does nothing.
    zel::GameObject* d = pop().popSecPageDialog("Test/Dialog", "the message", [&] { ++func; }, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(tip(d), "template");
    click(d, "button");
    EXPECT_EQ(func, 0);
}

TEST_F(Dialogs, TheTipsDialogShowsItsMessageAndWiresSureAndCloseOnlyWithAConfirm) {
    layer("SecPage");
    int sure = 0, closed = 0;
    zel::GameObject* d = pop().popTipsDialog("Quit?", [&] { ++sure; }, [&] { ++closed; });
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->get_component<TipsDialogView>()->m_Content->text(), "Quit?");
    click(d, "sure");
    click(d, "close");
    // "button" exists in this prefab too but is not wired by popTipsDialog(), so both counters
    // stay at 1.
    click(d, "button");
    EXPECT_EQ(sure, 1);
    EXPECT_EQ(closed, 1);

    d = pop().popTipsDialog("Again?", nullptr, [&] { ++closed; });
    click(d, "close");
    EXPECT_EQ(closed, 1) << "no confirm, nothing wired";
}

TEST_F(Dialogs, EachCloseTakesAwayOneOfTheLoadingOverlays) {
    zel::GameObject* l = layer("SecPageCanvas");
    pop().CloseLoading();  // none yet: nothing happens
    // Two opens stack two overlays, so two closes are needed to clear the layer: 2, then 1, then 0
    // children.
    pop().OpenLoading();
    pop().OpenLoading();
    ASSERT_EQ(l->transform().child_count(), 2u);
    EXPECT_EQ(l->transform().child(0)->game_object()->name(), "loading(Clone)");
    pop().CloseLoading();
    // The child count is read after a frame, which leaves room for a removal that is carried out
    // at the end of one.
    world->frame(kDt);
    EXPECT_EQ(l->transform().child_count(), 1u);
    pop().CloseLoading();
    world->frame(kDt);
    EXPECT_EQ(l->transform().child_count(), 0u);
}

// The text is cut at the dashes: "3-17-250" gives 3, 17 and 250, and the last is returned. In
// "1--" the third piece is there but empty, while "1-2" has none; both give an empty string.
TEST_F(Dialogs, TheNumberIsTheThirdPiece) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"3-17-250", "250"}, {"a-b-c-d", "c"}, {"1--", ""}, {"1-2", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(PopDialogControl::getNumText(c.in), c.out) << c.in;
}

TEST_F(Dialogs, AFloatingTextGoesToItsWorldPlaceWithItsLook) {
    auto* parent = zel::GameObject::create("Parent");
    // The moved and scaled parent separates world from local placement: world (10, 20, 0) is local
    // ((10 - 100) / 2, (20 - 50) / 2, 0) = (-45, -15, 0). A position taken as local would land at
    // (120, 90, 0).
    parent->transform().set_local_position({100, 50, 0});
    parent->transform().set_local_scale({2, 2, 2});
    zel::GameObject* t = UiUtil::Instance().ShowText(&parent->transform(), {10, 20, 0}, "+5", 0xFF8000u, 40);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform().parent(), &parent->transform());
    EXPECT_NEAR(glm::length(t->transform().position() - zel::Vec3(10, 20, 0)), 0, 1e-4);
    // The local scale stays 1, so the text takes on its parent's doubling.
    EXPECT_EQ(t->transform().local_scale(), zel::Vec3(1));
    auto* label = t->get_component_in_children<zel::Text>();
    EXPECT_EQ(label->text(), "+5");
    EXPECT_EQ(label->font_size, 40);
    // 0xFF8000 splits into bytes FF, 80 and 00, that is 255, 128 and 0. The shorter call below
    // passes no colour and gets white.
    EXPECT_EQ(label->get_color(), zel::Color::rgb255(255, 128, 0));
    EXPECT_EQ(UiUtil::Instance().ShowText(&parent->transform(), {0, 0, 0}, "w", 20)
                  ->get_component_in_children<zel::Text>()
                  ->get_color(),
              zel::Color::white());
}

}  // namespace
