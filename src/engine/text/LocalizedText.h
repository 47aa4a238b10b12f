#pragma once
// Keeps a label on its catalogue entry: the label shows the entry in the
// current language, with its numbers, and follows a change of language at
// once, also while it is hidden (it re-applies when shown again).
//
// Words put together from several entries (a key's name inside a message, a
// date) come from a function that builds them in the current language; it
// is called again at each change.
//
// A label that someone else has since given other words is left alone: the
// component applies only over the text it put there itself.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/text/Texts.h"
#include "platform/object.h"

namespace zel {
class Text;
}

namespace text {

class LocalizedText : public zel::Component {
public:
    // The entry and its arguments; applies them now.
    void Set(T key, std::vector<std::string> args = {});
    // Words built by compose, in the current language; applies them now.
    void Set(std::function<std::string()> compose);
    T key() const { return m_key; }
    const std::vector<std::string>& args() const { return m_args; }
    // The label's words as they should be now; empty when the label has been
    // given other words since.
    bool Owns() const;
    bool Composed() const { return static_cast<bool>(m_compose); }
    std::string Expected() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void OnLanguage(const std::any&);

private:
    void Apply();
    void Listen(bool on);

    T m_key = T::GameTitle;
    std::vector<std::string> m_args;
    std::function<std::string()> m_compose;
    std::string m_applied;
    bool m_listening = false;
};

// Puts the entry on the label and keeps it there (adds the component when the
// label has none). Returns the label, for chaining; null stays null.
zel::Text* Localize(zel::Text* label, T key, std::vector<std::string> args = {});
zel::Text* Localize(zel::Text* label, std::function<std::string()> compose);
// Localize for a label set again every frame: does nothing while the label
// already keeps this entry with these arguments.
zel::Text* LocalizeOnChange(zel::Text* label, T key, std::vector<std::string> args = {});

}  // namespace text
