/*
 * Shows the keys bound to each action and lets the player replace them. The page is a small state
 * machine around m_capturing: -1 when idle, else the index in KeyBindings::kActions of the row
 * that waits. clickAction starts the wait, update looks for a newly pressed key each frame and
 * offers it to KeyBindings, and a successful bind, giving up, a reset or closing ends it. The
 * labels are composed from the bindings themselves, so refresh is called after each change.
 */
#include "screens/settings/KeysView.h"

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "engine/text/LocalizedText.h"
#include "platform/world.h"
#include "screens/widgets/PageHide.h"

namespace {

void tapSound() { AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false); }

struct KeyText {
    zel::Key key;
    text::T words;
};
// Letters and function keys read the same everywhere and keep their names.
constexpr KeyText kKeyTexts[] = {
    {zel::Key::Escape, text::T::KeyEscape},   {zel::Key::Left, text::T::KeyLeft},
    {zel::Key::Right, text::T::KeyRight},     {zel::Key::Up, text::T::KeyUp},
    {zel::Key::Down, text::T::KeyDown},       {zel::Key::Space, text::T::KeySpace},
    {zel::Key::Enter, text::T::KeyEnter},     {zel::Key::Backspace, text::T::KeyBackspace},
    {zel::Key::Delete, text::T::KeyDelete},   {zel::Key::Home, text::T::KeyHome},
    {zel::Key::End, text::T::KeyEnd},         {zel::Key::Tab, text::T::KeyTab},
    {zel::Key::Pause, text::T::KeyPause},
};

}  // namespace

std::string KeysView::KeyWords(zel::Key k) {
    for (const KeyText& t : kKeyTexts)
        if (t.key == k) return text::Get(t.words);
    return KeyBindings::KeyName(k);
}

std::string KeysView::KeysWords(KeyBindings::Action a) {
    std::string out;
    // The separator goes in only once something has been written: two keys give one separator, no
    // keys give an empty string.
    for (zel::Key k : KeyBindings::Keys(a)) out += (out.empty() ? "" : text::Get(text::T::ListSeparator)) + KeyWords(k);
    return out;
}

text::T KeysView::ActionWords(KeyBindings::Action a) {
    switch (a) {
        case KeyBindings::Action::SteerLeft: return text::T::KeysSteerLeft;
        case KeyBindings::Action::SteerRight: return text::T::KeysSteerRight;
        case KeyBindings::Action::Pause: return text::T::KeysPause;
        case KeyBindings::Action::Back: return text::T::KeysBack;
    }
    // Reached only by a value outside the enumerators.
    return text::T::KeysBack;
}

bool KeysView::Capturing() {
    KeysView* v = Instance();
    // A page that is hidden while waiting keeps its m_capturing until on_enable resets it, so the
    // index alone does not prove that a key is awaited.
    return v && v->is_active_and_enabled() && v->m_capturing >= 0;
}

bool KeysView::Shown() {
    KeysView* v = Instance();
    return v && v->is_active_and_enabled();
}

void KeysView::on_enable() {
    m_capturing = -1;
    refresh();
    say(text::T::KeysAsk);
}

void KeysView::refresh() {
    // Captures the action rather than its words, so each composing reads the current bindings and
    // language.
    for (size_t i = 0; i < kActionCount; ++i)
        text::Localize(m_keys[i].get(), [a = KeyBindings::kActions[i]] { return KeysWords(a); });
}

// An empty function, as from say(nullptr), blanks the message.
void KeysView::say(std::function<std::string()> words) {
    if (zel::Text* t = m_message.get()) {
        if (words)
            text::Localize(t, std::move(words));
        else
            t->set_text("");
    }
}

void KeysView::say(text::T words) { text::Localize(m_message.get(), words); }

void KeysView::clickAction(size_t action) {
    if (action >= kActionCount) return;
    // Gives a row that was already waiting its key names back before another row takes over the
    // wait.
    refresh();
    m_capturing = static_cast<int>(action);
    text::Localize(m_keys[action].get(), text::T::KeysWaiting);
    say(nullptr);
    tapSound();
}

void KeysView::update() {
    if (m_capturing < 0) return;
    zel::Input& in = world().input();
    const auto action = KeyBindings::kActions[static_cast<size_t>(m_capturing)];
    for (int i = 0; i < static_cast<int>(zel::Key::Count); ++i) {
        const auto k = static_cast<zel::Key>(i);
        // The menus' own keys (one may have pressed the row's button) wait on.
        if (!in.key_pressed_anew(k) || k == zel::Key::Space || k == zel::Key::Enter) continue;
        // Taken before it is judged, so a refused key is used up as well.
        in.take_key(k);
        // For the back action Escape is a candidate like other keys and goes on to Bind.
        if (k == zel::Key::Escape && action != KeyBindings::Action::Back) {
            m_capturing = -1;
            refresh();
            say(text::T::KeysAsk);
            return;
        }
        // Read only when Bind refuses a key that is bindable, to name the action that holds it.
        KeyBindings::Action owner{};
        if (KeyBindings::Bind(action, k, &owner)) {
            m_capturing = -1;
            refresh();
            say(nullptr);
            tapSound();
        } else if (!KeyBindings::Bindable(k)) {
            say([k] { return text::Format(text::T::KeysCannot, {KeyWords(k)}); });
        } else {
            say([k, owner] { return text::Format(text::T::KeysTaken, {KeyWords(k), text::Get(ActionWords(owner))}); });
        }
        // One key is handled per frame. After a refusal m_capturing is unchanged, so the row goes
        // on waiting for another key.
        return;
    }
}

void KeysView::clickReset() {
    KeyBindings::Reset();
    m_capturing = -1;
    refresh();
    say(text::T::KeysDone);
    tapSound();
}

void KeysView::clickClose() {
    m_capturing = -1;
    PageHide::Close(*game_object());
    tapSound();
}
