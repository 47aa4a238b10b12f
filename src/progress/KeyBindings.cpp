/*
 * Maps the game's actions to keys and keeps that map between sessions. The Store singleton holds
 * the live lists: Held(), Pressed() and Describe() read them through Keys(), while Bind() and
 * Reset() change them and save at once. Loading starts from the defaults and replaces them only
 * with a stored set that passes its checks, so loading and binding both keep every action supplied
 * and no key shared. Lists are indexed by the numeric value of the Action.
 */
#include "progress/KeyBindings.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/base/Singleton.h"
#include "engine/text/Texts.h"
#include "platform/log.h"
#include "progress/LocalDataManager.h"

namespace KeyBindings {
namespace {

constexpr size_t kCount = std::size(kActions);

struct KeyInfo {
    zel::Key key;
    const char* name;
};
// These names are the stored format: after renaming one, texts saved under the old name lose that
// key on load. A key without a row is written as "?", which keyByName() does not find again.
constexpr KeyInfo kKeys[] = {
    {zel::Key::Escape, "Escape"}, {zel::Key::Left, "Left"},   {zel::Key::Right, "Right"},   {zel::Key::Up, "Up"},
    {zel::Key::Down, "Down"},     {zel::Key::A, "A"},         {zel::Key::D, "D"},           {zel::Key::W, "W"},
    {zel::Key::S, "S"},           {zel::Key::Space, "Space"}, {zel::Key::Enter, "Enter"},   {zel::Key::F11, "F11"},
    {zel::Key::F12, "F12"},       {zel::Key::Backspace, "Backspace"}, {zel::Key::Delete, "Delete"},
    {zel::Key::Home, "Home"},     {zel::Key::End, "End"},     {zel::Key::Tab, "Tab"},       {zel::Key::P, "P"},
    {zel::Key::Pause, "Pause"},
    // The controller's, under store names of their own.
    {zel::Key::PadA, "PadA"},     {zel::Key::PadB, "PadB"},   {zel::Key::PadX, "PadX"},     {zel::Key::PadY, "PadY"},
    {zel::Key::PadBack, "PadBack"}, {zel::Key::PadStart, "PadStart"}, {zel::Key::PadLB, "PadLB"},
    {zel::Key::PadRB, "PadRB"},   {zel::Key::PadUp, "PadUp"}, {zel::Key::PadDown, "PadDown"},
    {zel::Key::PadLeft, "PadLeft"}, {zel::Key::PadRight, "PadRight"},
};

// What a player reads on the button after the controller's word.
const char* padLabel(zel::Key k) {
    switch (k) {
        case zel::Key::PadA: return "A";
        case zel::Key::PadB: return "B";
        case zel::Key::PadX: return "X";
        case zel::Key::PadY: return "Y";
        case zel::Key::PadBack: return "Back";
        case zel::Key::PadStart: return "Start";
        case zel::Key::PadLB: return "LB";
        case zel::Key::PadRB: return "RB";
        case zel::Key::PadUp: return "\u2191";
        case zel::Key::PadDown: return "\u2193";
        case zel::Key::PadLeft: return "\u2190";
        case zel::Key::PadRight: return "\u2192";
        default: return "?";
    }
}

// Rows follow the Action values, since index() picks the row. No key may stand in two rows or be
// one Bindable() refuses, because Reset() saves these lists and the next load checks them.
const std::array<std::vector<zel::Key>, kCount>& defaults() {
    static const std::array<std::vector<zel::Key>, kCount> d = {{
        {zel::Key::Left, zel::Key::A, zel::Key::PadLeft},
        {zel::Key::Right, zel::Key::D, zel::Key::PadRight},
        {zel::Key::P, zel::Key::Pause, zel::Key::PadStart},
        {zel::Key::Escape, zel::Key::PadB, zel::Key::PadBack},
    }};
    return d;
}

size_t index(Action a) { return static_cast<size_t>(a); }

bool keyByName(const std::string& name, zel::Key& out) {
    for (const KeyInfo& k : kKeys)
        if (name == k.name) {
            out = k.key;
            return true;
        }
    return false;
}

// The live bindings, read from the store on first use; a fresh process (and
// each test's) reads them again.
class Store : public Util::Singleton<Store> {
public:
    std::array<std::vector<zel::Key>, kCount> keys;

    // Reads into a separate array and assigns it last, so every early return leaves the defaults
    // in place.
    void Init() override {
        keys = defaults();
        const std::string text = LocalDataManager::Instance().getStringValue(kStoreKey, "");
        if (text.empty()) return;
        const auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_object()) {
            zel::log::warning("KeyBindings: the stored keys do not parse; using the defaults");
            return;
        }
        std::array<std::vector<zel::Key>, kCount> read;
        for (Action a : kActions) {
            auto it = j.find(StoreName(a));
            if (it == j.end() || !it->is_array()) continue;
            // Non-strings, unknown names, unbindable keys and repeats within the action are
            // skipped one by one: "A", "F11", "A" reads as just A.
            for (const auto& n : *it) {
                zel::Key k{};
                if (n.is_string() && keyByName(n.get<std::string>(), k) && Bindable(k) &&
                    std::find(read[index(a)].begin(), read[index(a)].end(), k) == read[index(a)].end())
                    read[index(a)].push_back(k);
            }
        }
        // Taken whole only when no key serves two actions and none is left without one.
        for (size_t i = 0; i < kCount; ++i) {
            // One action without a usable key drops the whole stored set. Filling the gap from the
            // defaults could share a key: with D stored for SteerLeft and nothing for SteerRight,
            // the default D would serve both.
            if (read[i].empty()) return;
            for (size_t j2 = i + 1; j2 < kCount; ++j2)
                for (zel::Key k : read[i])
                    if (std::find(read[j2].begin(), read[j2].end(), k) != read[j2].end()) {
                        zel::log::warning("KeyBindings: a key bound twice in the store; using the defaults");
                        return;
                    }
        }
        // Stored before the controller's buttons could be bound: they keep
        // their defaults beside the keys the player chose.
        const bool anyPad = std::any_of(read.begin(), read.end(), [](const std::vector<zel::Key>& ks) {
            return std::any_of(ks.begin(), ks.end(), zel::is_pad_button);
        });
        // With no button stored, the default ones cannot collide with anything in read, so the
        // check above still holds. A stored W for SteerLeft becomes W, PadLeft.
        if (!anyPad)
            for (size_t i = 0; i < kCount; ++i)
                for (zel::Key k : defaults()[i])
                    if (zel::is_pad_button(k)) read[i].push_back(k);
        keys = read;
    }

    void save() const {
        nlohmann::json j = nlohmann::json::object();
        for (Action a : kActions) {
            nlohmann::json names = nlohmann::json::array();
            for (zel::Key k : keys[index(a)]) names.push_back(StoreKeyName(k));
            j[StoreName(a)] = names;
        }
        if (!LocalDataManager::Instance().setStringValue(kStoreKey, j.dump()))
            zel::log::warning("KeyBindings: could not be saved; kept for this session");
    }
};

}  // namespace

// These are the JSON keys of the stored text. A renamed one is not found on load, which sends all
// actions back to their defaults.
const char* StoreName(Action a) {
    switch (a) {
        case Action::SteerLeft: return "SteerLeft";
        case Action::SteerRight: return "SteerRight";
        case Action::Pause: return "Pause";
        case Action::Back: return "Back";
    }
    return "";
}

// Refers to the live list, which Bind() and Reset() change in place; iterators into it must not be
// kept across those calls.
const std::vector<zel::Key>& Keys(Action a) { return Store::Instance().keys[index(a)]; }
const std::vector<zel::Key>& Defaults(Action a) { return defaults()[index(a)]; }

bool Held(const zel::Input& in, Action a) {
    for (zel::Key k : Keys(a))
        if (in.key_held(k)) return true;
    return false;
}

bool Pressed(const zel::Input& in, Action a) {
    for (zel::Key k : Keys(a))
        if (in.key_pressed(k)) return true;
    return false;
}

// Applies to stored keys too: a key newly refused here vanishes from saved texts, and an action
// left with no other key sends the whole set back to the defaults.
bool Bindable(zel::Key k) {
    switch (k) {
        case zel::Key::Up:
        case zel::Key::Down:
        case zel::Key::Space:
        case zel::Key::Enter:
        case zel::Key::F11:
        case zel::Key::F12:
        case zel::Key::PadUp:
        case zel::Key::PadDown:
        case zel::Key::PadA:
        case zel::Key::Count: return false;
        default: return true;
    }
}

// The other actions are checked before anything changes. From the defaults, D for SteerLeft
// returns false with *owner set to SteerRight; an unbindable key returns false and leaves *owner
// untouched.
bool Bind(Action a, zel::Key k, Action* owner) {
    if (!Bindable(k)) return false;
    Store& s = Store::Instance();
    for (Action other : kActions) {
        if (other == a) continue;
        const auto& keys = s.keys[index(other)];
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) {
            if (owner) *owner = other;
            return false;
        }
    }
    // A key replaces the action's keys, a button its buttons: the keyboard
    // and the controller are bound apart.
    auto& mine = s.keys[index(a)];
    // Also removes k itself if the action had it, so the push cannot make a duplicate. Binding W
    // to Left, A, PadLeft leaves PadLeft, then PadLeft, W, and the partition puts the keyboard
    // first: W, PadLeft.
    std::erase_if(mine, [k](zel::Key have) { return zel::is_pad_button(have) == zel::is_pad_button(k); });
    mine.push_back(k);
    std::stable_partition(mine.begin(), mine.end(), [](zel::Key have) { return !zel::is_pad_button(have); });
    s.save();
    return true;
}

void Reset() {
    Store& s = Store::Instance();
    s.keys = defaults();
    s.save();
}

// Only buttons go through the text catalogue; keyboard keys show their store name in every
// language.
std::string KeyName(zel::Key k) {
    if (zel::is_pad_button(k)) return text::Format(text::T::KeysPadButton, {padLabel(k)});
    return StoreKeyName(k);
}

std::string StoreKeyName(zel::Key k) {
    for (const KeyInfo& info : kKeys)
        if (info.key == k) return info.name;
    return "?";
}

std::string Describe(Action a) {
    std::string out;
    for (zel::Key k : Keys(a)) out += (out.empty() ? "" : ", ") + KeyName(k);
    return out;
}

}  // namespace KeyBindings
