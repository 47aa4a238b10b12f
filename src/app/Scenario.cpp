/*
 * Reads a test script, one command per line, into a list of checked commands, or into a list of
 * errors with line numbers. load() reads the file and parse() cuts it into lines; for each line
 * the Parser splits words, picks the command by its first word and checks its arguments, so names,
 * ranges and profile members are verified before anything runs. Errors are gathered rather than
 * stopping at the first, and finish() drops the scenario if there are any. The key table serves
 * both parsing and printing.
 */
#include "app/Scenario.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <system_error>

#include "progress/UserInfo.h"

namespace app::scenario {
namespace {

// quoted is kept because quotes change meaning: a quoted word is never a number, nor one of the
// keywords that follow expect.
struct Word {
    std::string text;
    bool quoted = false;
};

struct KeyName {
    std::string_view name;
    zel::Key key;
};
// The array's size is deduced, so a new key needs only a new row; lookups, key_name() and the list
// in the error message all read this table. Names are matched without regard to case, so two rows
// must not differ by case alone.
constexpr std::array kKeys{
    KeyName{"Escape", zel::Key::Escape}, KeyName{"Left", zel::Key::Left},   KeyName{"Right", zel::Key::Right},
    KeyName{"Up", zel::Key::Up},         KeyName{"Down", zel::Key::Down},   KeyName{"Space", zel::Key::Space},
    KeyName{"Enter", zel::Key::Enter},   KeyName{"A", zel::Key::A},         KeyName{"D", zel::Key::D},
    KeyName{"W", zel::Key::W},           KeyName{"S", zel::Key::S},         KeyName{"P", zel::Key::P},
    KeyName{"Pause", zel::Key::Pause},
    // A controller's buttons.
    KeyName{"PadA", zel::Key::PadA},     KeyName{"PadB", zel::Key::PadB},   KeyName{"PadX", zel::Key::PadX},
    KeyName{"PadY", zel::Key::PadY},     KeyName{"PadBack", zel::Key::PadBack}, KeyName{"PadStart", zel::Key::PadStart},
    KeyName{"PadLB", zel::Key::PadLB},   KeyName{"PadRB", zel::Key::PadRB}, KeyName{"PadUp", zel::Key::PadUp},
    KeyName{"PadDown", zel::Key::PadDown}, KeyName{"PadLeft", zel::Key::PadLeft}, KeyName{"PadRight", zel::Key::PadRight},
};

// Sizes are compared first because std::equal reads as many characters from b as a has. The casts
// matter: std::tolower is undefined for a negative char, which bytes above 0x7f can be.
bool same_letters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Splits a line into words; a '#' outside quotes ends it. Empty optional and
// the reason in `error` when a quote is left open or an escape is unknown.
std::optional<std::vector<Word>> split_words(std::string_view line, std::string& error) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Word w;
        if (c == '"') {
            // Set before any character is read, so "" still yields a word, an empty one, and can
            // stand as the expected text.
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q != '\\') {
                    w.text += q;
                    continue;
                }
                // A backslash as the last character has nothing to escape; closed is still false,
                // so the line is refused as an unclosed quote.
                if (i >= line.size()) break;
                const char e = line[i++];
                if (e == '"' || e == '\\') {
                    w.text += e;
                } else if (e == 'n') {
                    w.text += '\n';
                } else {
                    error = std::string("unknown escape \\") + e + " in a quoted word (use \\\" \\\\ or \\n)";
                    return std::nullopt;
                }
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return std::nullopt;
            }
            // Keeps "a"b from being read as two words, while a comment may directly follow the
            // closing quote.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
                error = "a quoted word must be followed by a blank";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                if (line[i] == '"') {
                    error = "a quote inside a word; quote the whole word";
                    return std::nullopt;
                }
                w.text += line[i++];
            }
        }
        words.push_back(std::move(w));
    }
    return words;
}

// A plain decimal number (no hex, no inf or nan), in [lo, hi].
std::optional<double> number(const Word& w, double lo, double hi) {
    if (w.quoted || w.text.empty()) return std::nullopt;
    const char* first = w.text.data();
    const char* last = first + w.text.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is skipped here.
    if (*first == '+') ++first;
    double v = 0;
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no from_chars for doubles: the
    // same fixed-format text is checked by hand, then read.
    const char* p = first + (first != last && *first == '-');
    bool digits = false, dot = false;
    for (; p != last; ++p) {
        if (*p >= '0' && *p <= '9') digits = true;
        else if (*p == '.' && !dot) dot = true;
        else return std::nullopt;
    }
    if (!digits) return std::nullopt;
    // strtod needs a terminated string, hence the copy.
    v = std::strtod(std::string(first, last).c_str(), nullptr);
    const bool ok = true;
#else
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
    // The whole word must be used up: "1.5s" stops at the s and, in fixed format, "1e3" stops at
    // the e, so both are refused.
    const bool ok = ec == std::errc{} && end == last;
#endif
    // Both bounds are allowed values. The finite check also covers a very long row of digits that
    // strtod turns into infinity.
    if (!ok || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

// Shortens a number for messages: std::to_string gives 0.500000 or 10.000000, which become 0.5 and
// 10. The dot stops the trimming, so the zero of 10 itself stays.
std::string fmt(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Each part between slashes must be non-empty: Panel/Button passes; /Panel, Panel/ and
// Panel//Button do not. Blanks are allowed, and a name with them has to be quoted in the script.
bool valid_path_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    return name.find("//") == std::string_view::npos;
}

// The profile's members, from a fresh profile: the same record the game
// keeps, so a script cannot name a member the game does not have.
const nlohmann::ordered_json& profile_members() {
    // Built once, on first use. The default values also tell profile() whether a member is a list,
    // a boolean, a number or text.
    static const nlohmann::ordered_json members = UserInfo{}.toJson();
    return members;
}

// Call line() for each line in order, or file_error(), then finish() once, which moves the result
// out.
class Parser {
public:
    explicit Parser(std::string file) {
        result_.file = file;
        result_.scenario.emplace().file = std::move(file);
    }

    void line(int number, std::string_view text);
    void file_error(std::string message) { error(0, std::move(message)); }
    ParseResult finish();

private:
    void error(int line, std::string message);
    // These three fill c and return true, or set why and return false; line() adds the line number
    // and discards the command on false.
    bool command(Command& c, const std::vector<Word>& w, std::string& why);
    bool expect(Command& c, const std::vector<Word>& w, std::string& why);
    bool profile(Command& c, const std::vector<Word>& w, std::string& why);

    ParseResult result_;
    bool truncated_ = false;
};

void Parser::error(int line, std::string message) {
    if (result_.errors.size() >= kMaxReportedErrors) {
        truncated_ = true;
        return;
    }
    result_.errors.push_back({line, std::move(message)});
}

ParseResult Parser::finish() {
    // One wait is bounded, and so is their sum: no script runs for ever.
    double total = 0;
    if (result_.scenario)
        for (const Command& c : result_.scenario->commands) total += c.seconds;
    // Only wait and hold read a number of seconds, so the sum is theirs. This comes before the
    // truncated_ test because error() may set that flag here.
    if (total > kMaxTotalSeconds)
        error(0, "the script waits " + fmt(total) + " s in all, more than " + fmt(kMaxTotalSeconds));
    if (truncated_) result_.errors.push_back({0, "more faults follow; mend these first"});
    // The caller gets either a scenario or errors, never a part of a script beside its errors.
    if (!result_.errors.empty()) result_.scenario.reset();
    // result_ is a member, so without std::move it would be copied.
    return std::move(result_);
}

void Parser::line(int number, std::string_view text) {
    // Lines are cut at \n, so a file with \r\n endings leaves a \r here, which the control
    // character test would refuse.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > kMaxLineBytes) {
        error(number, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        return;
    }
    // Read as unsigned, so the bytes of UTF-8 text, 0x80 and up, pass; as negative chars they
    // would count as below 0x20.
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t') || c == 0x7f) {
            error(number, "the line holds a control character");
            return;
        }
    std::string why;
    auto words = split_words(text, why);
    if (!words) {
        error(number, why);
        return;
    }
    if (words->empty()) return;
    // Blank and comment lines have already returned, so only real commands count towards the
    // limit.
    if (result_.scenario && result_.scenario->commands.size() >= kMaxCommands) {
        error(number, "more than " + std::to_string(kMaxCommands) + " commands");
        return;
    }
    Command c;
    c.line = number;
    c.source = std::string(text.substr(0, std::min(text.find('#'), text.size())));
    c.source.erase(c.source.find_last_not_of(" \t") + 1);
    if (!command(c, *words, why)) {
        error(number, why);
        return;
    }
    if (result_.scenario) result_.scenario->commands.push_back(std::move(c));
}

// w holds at least one word, as line() returns early on an empty list. In each branch takes() runs
// before w[1] or w[2] is read, and && keeps it so: a bare "wait" fails the count and never reaches
// seconds(w[1]).
bool Parser::command(Command& c, const std::vector<Word>& w, std::string& why) {
    const std::string& verb = w[0].text;
    const size_t args = w.size() - 1;
    auto takes = [&](size_t n, const char* usage) {
        if (args == n) return true;
        why = std::string("'") + verb + "' takes " + usage;
        return false;
    };
    auto object = [&](const Word& word) {
        if (valid_path_name(word.text)) return true;
        why = "'" + word.text + "' is not an object path (names joined by '/')";
        return false;
    };
    auto seconds = [&](const Word& word) {
        auto v = number(word, 0, kMaxSeconds);
        if (!v) why = "'" + word.text + "' is not a number of seconds from 0 to " + fmt(kMaxSeconds);
        // The fallback only fills the field; a false return makes line() drop the command.
        c.seconds = v.value_or(0);
        return v.has_value();
    };
    auto key = [&](const Word& word) {
        auto k = key_from_name(word.text);
        if (!k) {
            std::string keys;
            for (const KeyName& n : kKeys) keys.append(" ").append(n.name);
            why = "'" + word.text + "' is not a key; the keys are" + keys;
        }
        c.key = k.value_or(zel::Key::Escape);
        return k.has_value();
    };
    auto point = [&]() {
        auto x = number(w[1], 0, kMaxPixel), y = number(w[2], 0, kMaxPixel);
        if (!x || !y) {
            // Names the first bad word: "press 10 abc" complains of abc, and "press abc def" of
            // abc too.
            why = "'" + (x ? w[2] : w[1]).text + "' is not a pixel coordinate from 0 to " + fmt(kMaxPixel);
            return false;
        }
        c.x = static_cast<float>(*x);
        c.y = static_cast<float>(*y);
        return true;
    };

    if (verb == "wait") {
        c.op = Op::Wait;
        return takes(1, "a number of seconds") && seconds(w[1]);
    }
    if (verb == "tap" || verb == "dump" || verb == "scroll") {
        c.op = verb == "tap" ? Op::Tap : verb == "dump" ? Op::Dump : Op::Scroll;
        if (!takes(1, "one object path")) return false;
        c.name = w[1].text;
        return object(w[1]);
    }
    if (verb == "press" || verb == "move") {
        c.op = verb == "press" ? Op::Press : Op::Move;
        return takes(2, "X and Y in screen pixels") && point();
    }
    if (verb == "release") {
        c.op = Op::Release;
        return takes(0, "nothing");
    }
    if (verb == "key") {
        c.op = Op::Key;
        return takes(1, "a key name") && key(w[1]);
    }
    if (verb == "hold") {
        c.op = Op::Hold;
        return takes(2, "a key name and a number of seconds") && key(w[1]) && seconds(w[2]);
    }
    if (verb == "expect") return expect(c, w, why);
    if (verb == "shot") {
        c.op = Op::Shot;
        if (!takes(1, "one file name")) return false;
        c.file = w[1].text;
        if (valid_shot_name(c.file)) return true;
        why = "'" + c.file + "' is not a plain .png file name (letters, digits, '.', '_', '-'; no folders)";
        return false;
    }
    why = "unknown command '" + verb + "'";
    return false;
}

bool Parser::expect(Command& c, const std::vector<Word>& w, std::string& why) {
    const char* usage = "'expect' takes NAME active, NAME inactive, NAME text \"...\" or profile FIELD VALUE";
    // Tested before the object forms, so a bare profile in second place is always the profile
    // check. An object of that name has to be quoted: expect "profile" active.
    if (w.size() >= 2 && w[1].text == "profile" && !w[1].quoted) {
        if (w.size() != 4) {
            why = usage;
            return false;
        }
        return profile(c, w, why);
    }
    // The number of words separates the forms: three for a state, four for a text. The expected
    // text itself may be quoted or bare.
    if (w.size() == 3 && !w[2].quoted && (w[2].text == "active" || w[2].text == "inactive")) {
        c.op = w[2].text == "active" ? Op::ExpectActive : Op::ExpectInactive;
    } else if (w.size() == 4 && w[2].text == "text" && !w[2].quoted) {
        c.op = Op::ExpectText;
        c.text = w[3].text;
    } else {
        why = usage;
        return false;
    }
    c.name = w[1].text;
    if (valid_path_name(c.name)) return true;
    why = "'" + c.name + "' is not an object path (names joined by '/')";
    return false;
}

bool Parser::profile(Command& c, const std::vector<Word>& w, std::string& why) {
    c.op = Op::ExpectProfile;
    std::string_view field = w[2].text;
    if (auto open = field.find('['); open != std::string_view::npos) {
        size_t i = 0;
        // For BallCBuyTp[5] open is 10 and the size 13, so one character from 11 is taken: "5".
        // For "Gold[" the length wraps to the largest size_t, substr cuts it to what is left,
        // nothing, and the empty test refuses it.
        const auto digits = field.substr(open + 1, field.size() - open - 2);
        // i is unsigned, so from_chars refuses a minus sign: [-1] is an error and not a huge
        // index.
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        if (field.back() != ']' || digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
            why = "'" + w[2].text + "' is not a member like Gold or an element like BallCBuyTp[5]";
            return false;
        }
        c.index = i;
        field = field.substr(0, open);
    }
    c.name = std::string(field);
    const auto& members = profile_members();
    auto it = members.find(c.name);
    if (it == members.end()) {
        why = "the profile has no member '" + c.name + "'";
        return false;
    }
    // A list needs an index and anything else must not have one; the message says which of the two
    // went wrong.
    if (it->is_array() != c.index.has_value()) {
        why = it->is_array() ? "'" + c.name + "' is a list: name one element, like " + c.name + "[1]"
                             : "'" + c.name + "' is not a list";
        return false;
    }
    if (c.index && *c.index >= it->size()) {
        why = "'" + c.name + "' has " + std::to_string(it->size()) + " elements, 0 to " +
              std::to_string(it->size() - 1);
        return false;
    }
    // The first element speaks for the whole list. It exists, because the bounds test above has
    // passed.
    const auto& kind = c.index ? (*it)[0] : *it;
    const Word& v = w[3];
    if (kind.is_boolean()) {
        if (v.quoted || (v.text != "true" && v.text != "false")) {
            why = "'" + c.name + "' is true or false, not '" + v.text + "'";
            return false;
        }
        c.value = v.text == "true";
        return true;
    }
    if (kind.is_number()) {
        long long n = 0;
        // Whole numbers only: "1.5" stops at the dot and is refused, as is a value too large for
        // long long. A minus is allowed, a plus is not.
        auto [end, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), n);
        if (v.quoted || v.text.empty() || ec != std::errc{} || end != v.text.data() + v.text.size()) {
            why = "'" + c.name + "' is a whole number, not '" + v.text + "'";
            return false;
        }
        c.value = n;
        return true;
    }
    // Any other kind is taken as text, and quotes matter only for blanks and escapes.
    c.value = v.text;
    return true;
}

}  // namespace

// Ignores case, so "padlb" finds PadLB.
std::optional<zel::Key> key_from_name(std::string_view name) {
    for (const KeyName& k : kKeys)
        if (same_letters(k.name, name)) return k.key;
    return std::nullopt;
}

// Gives the spelling of the table; a key without a row comes out as "?".
std::string_view key_name(zel::Key key) {
    for (const KeyName& k : kKeys)
        if (k.key == key) return k.name;
    return "?";
}

// Five characters are the least, one before ".png": a.png passes, .png does not. The ending may be
// in capitals. Slashes fail the character test, so a name cannot point into another folder, and a
// leading dot is refused.
bool valid_shot_name(std::string_view name) {
    if (name.size() < 5 || name.size() > kMaxShotName || name.front() == '.') return false;
    if (!same_letters(name.substr(name.size() - 4), ".png")) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return std::isalnum(u) || ch == '.' || ch == '_' || ch == '-';
    });
}

// Prints "zelvrin: FILE:12: message", or without the number when the error concerns the whole
// script.
void print_errors(const ParseResult& r, std::ostream& err) {
    for (const ParseError& e : r.errors) {
        err << "zelvrin: " << r.file;
        if (e.line > 0) err << ":" << e.line;
        err << ": " << e.message << "\n";
    }
    err.flush();
}

ParseResult parse(std::string_view text, std::string file_label) {
    Parser p(std::move(file_label));
    if (text.size() > kMaxFileBytes) {
        p.file_error("the script is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return p.finish();
    }
    // Editors on some systems open a UTF-8 file with a byte-order mark; it
    // is no part of the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // substr stops at the end of the text, so one shorter than the mark is simply unequal.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    size_t start = 0;
    // Each line is numbered, blank ones and comments too, so the numbers agree with an editor's.
    // For "a\nb" start goes 0, 2, 4: the last line needs no newline, and a final newline adds no
    // empty line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        p.line(++number, text.substr(start, end - start));
        start = end + 1;
    }
    return p.finish();
}

ParseResult load(const std::filesystem::path& path) {
    auto fail = [&](std::string why) {
        ParseResult r;
        r.file = path.string();
        r.errors.push_back({0, std::move(why)});
        return r;
    };
    std::error_code ec;
    // status() follows links, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return fail("cannot read the script: no such file");
    // A pipe is fine too (a script made on the fly); devices and folders are not.
    const bool pipe = std::filesystem::is_fifo(status);
    if (!pipe && !std::filesystem::is_regular_file(status))
        return fail("cannot read the script: not a regular file or a pipe");
    // A pipe has no size to ask for beforehand; its length is known only after the read.
    if (!pipe) {
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) return fail("cannot read the script: " + ec.message());
        if (size > kMaxFileBytes)
            return fail("the script is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read the script");
    // One byte more than allowed, so a pipe or a file that grew since the
    // size check is caught by parse's own bound.
    std::string text(kMaxFileBytes + 1, '\0');
    // Reading fewer bytes than asked is the normal case and sets the stream's fail bit, so the
    // length is taken from gcount() and the stream state is not tested. A pipe is read until its
    // writer closes it or the buffer is full.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return parse(text, path.string());
}

}  // namespace app::scenario
