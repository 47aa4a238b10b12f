/*
 * Writes a catalogue entry or composed words to a label and keeps them in the current language.
 * Both forms of Set store their source, write the text and remember it in m_applied. Apply, run on
 * enabling and on each language event, rewrites the label only while it still shows m_applied, so
 * words put there by others survive.
 */
#include "engine/text/LocalizedText.h"

#include "engine/EventsMgr.h"
#include "platform/ui/text.h"

namespace text {

void LocalizedText::Set(T key, std::vector<std::string> args) {
    m_key = key;
    m_args = std::move(args);
    // Expected prefers m_compose, so a leftover function would hide the new key.
    m_compose = nullptr;
    m_applied.clear();
    if (zel::Text* t = game_object()->get_component<zel::Text>()) {
        m_applied = Expected();
        t->set_text(m_applied);
    }
}

void LocalizedText::Set(std::function<std::string()> compose) {
    m_compose = std::move(compose);
    m_args.clear();
    m_applied.clear();
    if (zel::Text* t = game_object()->get_component<zel::Text>()) {
        m_applied = Expected();
        t->set_text(m_applied);
    }
}

std::string LocalizedText::Expected() const { return m_compose ? m_compose() : FormatWith(Get(m_key), m_args); }

bool LocalizedText::Owns() const {
    const zel::Text* t = game_object()->get_component<zel::Text>();
    return t && t->text() == m_applied;
}

void LocalizedText::Apply() {
    zel::Text* t = game_object()->get_component<zel::Text>();
    if (!t || t->text() != m_applied) return;
    m_applied = Expected();
    t->set_text(m_applied);
}

void LocalizedText::Listen(bool on) {
    // Keeps attach and detach paired: on_destroy after on_disable detaches nothing twice.
    if (on == m_listening) return;
    m_listening = on;
    const CommonEvent handler(this, &LocalizedText::OnLanguage);
    if (on)
        EventsMgr::Instance().AttachEvent(EventKeys::Language_Changed, handler);
    else
        EventsMgr::Instance().DetachEvent(EventKeys::Language_Changed, handler);
}

void LocalizedText::on_enable() {
    // Catches up on a language change that came while the component was not listening.
    Apply();
    Listen(true);
}
void LocalizedText::on_disable() { Listen(false); }
void LocalizedText::on_destroy() { Listen(false); }
void LocalizedText::OnLanguage(const std::any&) { Apply(); }

zel::Text* Localize(zel::Text* label, T key, std::vector<std::string> args) {
    if (!label) return nullptr;
    auto* lt = label->game_object()->get_component<LocalizedText>();
    if (!lt) lt = label->game_object()->add_component<LocalizedText>();
    // Taking the label over: whatever it showed, it now shows this entry.
    label->set_text(FormatWith(Get(key), args));
    // Moved only here, because FormatWith above still reads args.
    lt->Set(key, std::move(args));
    return label;
}

zel::Text* Localize(zel::Text* label, std::function<std::string()> compose) {
    if (!label || !compose) return label;
    auto* lt = label->game_object()->get_component<LocalizedText>();
    if (!lt) lt = label->game_object()->add_component<LocalizedText>();
    label->set_text(compose());
    lt->Set(std::move(compose));
    return label;
}

// A composed label keeps its old m_key, hence the Composed test before the key is compared. When
// Owns fails, the label has other words and Localize takes it back.
zel::Text* LocalizeOnChange(zel::Text* label, T key, std::vector<std::string> args) {
    if (!label) return nullptr;
    if (const auto* lt = label->game_object()->get_component<LocalizedText>();
        lt && !lt->Composed() && lt->key() == key && lt->args() == args && lt->Owns())
        return label;
    return Localize(label, key, std::move(args));
}

}  // namespace text
