#include "screens/settings/KeysView.h"

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "platform/world.h"
#include "screens/widgets/PageHide.h"

namespace {
void tapSound() { AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false); }
}  // namespace

bool KeysView::Capturing() {
    KeysView* v = Instance();
    return v && v->is_active_and_enabled() && v->m_capturing >= 0;
}

bool KeysView::Shown() {
    KeysView* v = Instance();
    return v && v->is_active_and_enabled();
}

void KeysView::on_enable() {
    m_capturing = -1;
    refresh();
    say(KeysText::kAsk);
}

void KeysView::refresh() {
    for (size_t i = 0; i < kActionCount; ++i)
        if (zel::Text* t = m_keys[i].get()) t->set_text(KeyBindings::Describe(KeyBindings::kActions[i]));
}

void KeysView::say(const std::string& text) {
    if (zel::Text* t = m_message.get()) t->set_text(text);
}

void KeysView::clickAction(size_t action) {
    if (action >= kActionCount) return;
    refresh();
    m_capturing = static_cast<int>(action);
    if (zel::Text* t = m_keys[action].get()) t->set_text(KeysText::kWaiting);
    say("");
    tapSound();
}

void KeysView::update() {
    if (m_capturing < 0) return;
    zel::Input& in = world().input();
    const auto action = KeyBindings::kActions[static_cast<size_t>(m_capturing)];
    for (int i = 0; i < static_cast<int>(zel::Key::Count); ++i) {
        const auto k = static_cast<zel::Key>(i);
        // The menus' own keys (one may have pressed the row's button) wait on.
        if (!in.key_pressed_anew(k) || k == zel::Key::Space || k == zel::Key::Enter || k == zel::Key::PadA) continue;
        in.take_key(k);
        if (zel::is_back_key(k) && action != KeyBindings::Action::Back) {
            m_capturing = -1;
            refresh();
            say(KeysText::kAsk);
            return;
        }
        KeyBindings::Action owner{};
        if (KeyBindings::Bind(action, k, &owner)) {
            m_capturing = -1;
            refresh();
            say("");
            tapSound();
        } else if (!KeyBindings::Bindable(k)) {
            say(KeyBindings::KeyName(k) + KeysText::kCannot);
        } else {
            say(KeyBindings::KeyName(k) + KeysText::kTaken + KeysText::kActions[static_cast<size_t>(owner)]);
        }
        return;
    }
}

void KeysView::clickReset() {
    KeyBindings::Reset();
    m_capturing = -1;
    refresh();
    say(KeysText::kDone);
    tapSound();
}

void KeysView::clickClose() {
    m_capturing = -1;
    PageHide::Close(*game_object());
    tapSound();
}
