#pragma once
// The keys page over the settings: one row per action (steer left, steer
// right, pause, back) with the keys it has now. Tapping a row's button waits
// for the next key: that key becomes the action's, unless another action has
// it or it cannot be bound (the page says which), and Escape gives up the
// wait (unless it is the back key being chosen). Reset puts every key back.
// Each change is stored at once (KeyBindings).
//
// Every text the page shows itself is in KeysText, for a later catalogue.
#include <array>
#include <string>

#include "engine/base/ViewBase.h"
#include "platform/object.h"
#include "platform/ui/text.h"
#include "progress/KeyBindings.h"

namespace KeysText {
inline constexpr const char* kTitle = "Keys";
inline constexpr const char* kActions[] = {"Steer left", "Steer right", "Pause", "Back"};
inline constexpr const char* kWaiting = "Press a key";
inline constexpr const char* kAsk = "Tap an action, then press its key.";
inline constexpr const char* kTaken = " already does ";  // "A already does Steer left"
inline constexpr const char* kCannot = " cannot be chosen";
inline constexpr const char* kDone = "Keys back to their defaults";
inline constexpr const char* kReset = "Reset";
}  // namespace KeysText

class KeysView : public ViewBase<KeysView> {
public:
    static constexpr size_t kActionCount = std::size(KeyBindings::kActions);

    std::array<zel::Ref<zel::Text>, kActionCount> m_keys;  // each row's button label
    zel::Ref<zel::Text> m_message;

    void on_enable() override;
    void update() override;

    void clickAction(size_t action);
    void clickReset();
    void clickClose();

    // The page waits for a key: the menu leaves the back key to it.
    [[nodiscard]] static bool Capturing();
    [[nodiscard]] static bool Shown();

private:
    void refresh();
    void say(const std::string& text);

    int m_capturing = -1;
};
