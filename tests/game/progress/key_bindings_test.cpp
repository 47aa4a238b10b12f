// The key bindings: a key serves one action, refusals name the owner, the
// menus' keys cannot be taken, and stored text that fights back reads as the
// defaults for what cannot be used.
#include <gtest/gtest.h>

#include "progress/KeyBindings.h"
#include "progress/LocalDataManager.h"
#include "support/fresh_process.h"

namespace {

using KeyBindings::Action;
using zel::Key;

// Adds nothing to the base; the name groups the tests. Resetting the singletons inside a test
// plays a relaunch: what is held in memory goes and the bindings are read back from the store.
class KeyBindingsTest : public FreshProcessTest {};

TEST_F(KeyBindingsTest, AKeyServesOneActionAndARefusalNamesItsOwner) {
    EXPECT_EQ(KeyBindings::Describe(Action::SteerLeft), "Left, A, Pad \u2190");
    // Starts as an action that is not the expected owner, so the check below proves that the
    // refusal wrote to it.
    Action owner = Action::Back;
    EXPECT_FALSE(KeyBindings::Bind(Action::SteerLeft, Key::D, &owner));
    EXPECT_EQ(owner, Action::SteerRight);
    EXPECT_EQ(KeyBindings::Describe(Action::SteerLeft), "Left, A, Pad \u2190") << "a refusal changes nothing";
    for (Key menuKey : {Key::Up, Key::Down, Key::Space, Key::Enter, Key::F11, Key::F12})
        EXPECT_FALSE(KeyBindings::Bind(Action::Pause, menuKey)) << KeyBindings::KeyName(menuKey);
    // Binding replaces the action's whole set of keys, so both Left and A are let go, which frees
    // A for the next line.
    ASSERT_TRUE(KeyBindings::Bind(Action::SteerLeft, Key::W));
    EXPECT_TRUE(KeyBindings::Bind(Action::Pause, Key::A)) << "A was let go by steer left";

    Util::SingletonRegistry::resetAll();  // a relaunch over the same store
    EXPECT_EQ(KeyBindings::Describe(Action::SteerLeft), "W, Pad \u2190") << "a key leaves the buttons be";
    EXPECT_EQ(KeyBindings::Describe(Action::Pause), "A, Pad Start");
    KeyBindings::Reset();
    // The reset must reach the store too: without this relaunch the defaults could come from
    // memory alone.
    Util::SingletonRegistry::resetAll();
    EXPECT_EQ(KeyBindings::Describe(Action::Pause), "P, Pause, Pad Start");
}

TEST_F(KeyBindingsTest, ControllerButtonsAreBoundApartFromTheKeys) {
    // Keys and buttons are two separate sets of one action. Binding PadX puts it in place of the
    // d-pad's left and leaves Left and A alone.
    ASSERT_TRUE(KeyBindings::Bind(Action::SteerLeft, Key::PadX));
    EXPECT_EQ(KeyBindings::Keys(Action::SteerLeft), (std::vector<Key>{Key::Left, Key::A, Key::PadX}))
        << "a button replaces the buttons only";
    Action owner = Action::Back;
    EXPECT_FALSE(KeyBindings::Bind(Action::SteerRight, Key::PadX, &owner));
    // The one-owner rule holds for buttons as it does for keys, with the owner reported in the
    // same way.
    EXPECT_EQ(owner, Action::SteerLeft);
    EXPECT_TRUE(KeyBindings::Bind(Action::Pause, Key::PadLeft)) << "the d-pad's left was let go";
    for (Key menuButton : {Key::PadUp, Key::PadDown, Key::PadA})
        EXPECT_FALSE(KeyBindings::Bind(Action::Back, menuButton)) << KeyBindings::StoreKeyName(menuButton);
    Util::SingletonRegistry::resetAll();
    EXPECT_EQ(KeyBindings::Keys(Action::SteerLeft), (std::vector<Key>{Key::Left, Key::A, Key::PadX}));
    EXPECT_EQ(KeyBindings::Keys(Action::Pause), (std::vector<Key>{Key::P, Key::Pause, Key::PadLeft}));
    KeyBindings::Reset();
    EXPECT_EQ(KeyBindings::Keys(Action::SteerLeft), KeyBindings::Defaults(Action::SteerLeft));
}

TEST_F(KeyBindingsTest, StoredTextThatFightsBackReadsAsTheDefaults) {
    const char* cases[] = {
        "not json",
        R"({"SteerLeft":["D"],"SteerRight":["D"],"Pause":["P"],"Back":["Escape"]})",  // one key, two actions
        R"({"SteerLeft":[],"SteerRight":["D"],"Pause":["P"],"Back":["Escape"]})",     // an action without a key
        R"({"SteerLeft":["Enter"],"SteerRight":["D"],"Pause":["P"],"Back":["Escape"]})",  // a menu key only
        R"({"SteerLeft":[7],"SteerRight":"D"})",
    };
    // One bad entry discards all the stored keys. In the clash between the steering actions, Pause
    // holds a valid "P", yet it is expected to read as its defaults, P and Pause.
    for (const char* text : cases) {
        LocalDataManager::Instance().setStringValue(KeyBindings::kStoreKey, text);
        // Drops the bindings already read, so the next lookup has to parse the text just stored.
        Util::SingletonRegistry::resetAll();
        for (Action a : KeyBindings::kActions)
            EXPECT_EQ(KeyBindings::Keys(a), KeyBindings::Defaults(a)) << text << " " << KeyBindings::StoreName(a);
    }
    // Smaller flaws are mended within an entry: the repeated W counts once and the unknown name is
    // skipped, which leaves a usable key, so the other stored keys stand, as Back's Tab shows.
    LocalDataManager::Instance().setStringValue(
        KeyBindings::kStoreKey, R"({"SteerLeft":["W","W","Nope"],"SteerRight":["D"],"Pause":["P"],"Back":["Tab"]})");
    Util::SingletonRegistry::resetAll();
    // Stored before buttons could be bound: they keep their defaults.
    EXPECT_EQ(KeyBindings::Describe(Action::SteerLeft), "W, Pad \u2190");
    EXPECT_EQ(KeyBindings::Describe(Action::Back), "Tab, Pad B, Pad Back");
}

}  // namespace
