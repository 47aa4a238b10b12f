#pragma once
// What a player can read on the screen, checked: every label shown that has
// words (not only digits and signs) must show its catalogue entry as the
// current language words it, and every label must fit its box.
#include <functional>
#include <string>
#include <vector>

#include "content/UiBuild.h"
#include "engine/text/LocalizedText.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace label_audit {

// Words: any letter, of any script. Digits, spaces and signs ("0 / 500",
// "12", "x"-less numbers) read the same in every language.
inline bool HasWords(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// The ad stand-ins show the networks' own placeholder names (ad unit ids),
// as a real network's creative would: not the game's words.
inline bool UnderAdStandIn(zel::GameObject* g) {
    for (zel::Transform* t = &g->transform(); t; t = t->parent()) {
        const std::string& n = t->game_object()->name();
        if (n.find("Banner") != std::string::npos) return true;
    }
    return false;
}

// The width a bold label is drawn at, where the caller has the real bold
// face: the layout measures every label with the regular face, and a bold
// word can be wider by more than the box has to spare.
using BoldWidth = std::function<float(const zel::Text&)>;

// One line per fault, naming the label and what is wrong; empty when all is well.
inline std::vector<std::string> Faults(zel::World& world, const BoldWidth& boldWidth = {}) {
    std::vector<std::string> faults;
    std::function<void(zel::GameObject*, const std::string&)> walk = [&](zel::GameObject* g, const std::string& path) {
        if (!g->active_in_hierarchy()) return;
        const std::string here = path.empty() ? g->name() : path + "/" + g->name();
        if (zel::Text* t = g->get_component<zel::Text>(); t && t->enabled() && !t->text().empty()) {
            const std::string& words = t->text();
            if (HasWords(words) && !UnderAdStandIn(g)) {
                auto* lt = g->get_component<text::LocalizedText>();
                auto* shadow = g->get_component<content::LabelShadow>();
                const bool copies = shadow && shadow->source.get() && shadow->source.get()->text() == words;
                if (!copies && !lt)
                    faults.push_back(here + ": \"" + words + "\" is not from the catalogue");
                else if (!copies && lt->Expected() != words)
                    faults.push_back(here + ": \"" + words + "\" where the catalogue says \"" + lt->Expected() + "\"");
            }
            const zel::Rect r = t->rect_transform()->rect();
            // As the layout measures it (the regular face, as the renderer
            // lays every label out).
            const bool bold =
                t->font_style == zel::FontStyle::Bold || t->font_style == zel::FontStyle::BoldItalic;
            const float width = bold && boldWidth && !t->wrap ? boldWidth(*t) : t->preferred_width();
            if (!t->wrap && width > r.width + 0.5f)
                faults.push_back(here + ": \"" + words + "\" is " + std::to_string(width) + " wide in a box of " +
                                 std::to_string(r.width));
            if (t->wrap && t->preferred_height() > r.height + 0.5f &&
                t->vertical_overflow == zel::VerticalOverflow::Truncate)
                faults.push_back(here + ": \"" + words + "\" needs " + std::to_string(t->preferred_height()) +
                                 " of height in a box of " + std::to_string(r.height));
            if (t->wrap)
                for (const zel::TextLine& line : t->layout())
                    if (line.width > r.width + 0.5f)
                        faults.push_back(here + ": the line \"" + line.text + "\" overflows its box");
        }
        for (auto& c : g->children()) walk(c.get(), here);
    };
    for (zel::GameObject* root : world.roots()) walk(root, "");
    return faults;
}

}  // namespace label_audit
