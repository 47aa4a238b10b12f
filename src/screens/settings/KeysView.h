#pragma once
// The keys page over the settings: one row per action (steer left, steer
// right, pause, back) with the keys it has now. Tapping a row's button waits
// for the next key: that key becomes the action's, unless another action has
// it or it cannot be bound (the page says which), and Escape gives up the
// wait (unless it is the back key being chosen). Reset puts every key back.
// Each change is stored at once (KeyBindings).
//
// The keys are named in the player's language ("Pfeil links", "空格键");
// the store keeps its own names.
#include <array>
#include <functional>
#include <string>

#include "engine/base/ViewBase.h"
#include "engine/text/Texts.h"
#include "platform/object.h"
#include "platform/ui/text.h"
#include "progress/KeyBindings.h"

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

    // A key, an action's keys and an action as the current language names them.
    [[nodiscard]] static std::string KeyWords(zel::Key k);
    [[nodiscard]] static std::string KeysWords(KeyBindings::Action a);
    [[nodiscard]] static text::T ActionWords(KeyBindings::Action a);

    // The page waits for a key: the menu leaves the back key to it.
    [[nodiscard]] static bool Capturing();
    [[nodiscard]] static bool Shown();

private:
    void refresh();
    void say(std::function<std::string()> words);
    void say(text::T words);

    int m_capturing = -1;
};
