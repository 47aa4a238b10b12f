#pragma once
// The scenario language of `zelvrin --script FILE`: one command a line, `#`
// to the end of the line is a comment, words are separated by blanks and a
// word may be "quoted" (with \" \\ \n inside) to hold blanks.
//
//   wait S                    let S game seconds pass (frames of 1/fps)
//   tap NAME                  press and release at the control's centre
//   press X Y | move X Y      the pointer, in screen pixels from the top left
//   release                   lets the pointer go where it is
//   key KEY                   press, then release in the next frame
//   hold KEY S                held for S game seconds, then released
//   expect NAME active        (or inactive)
//   expect NAME text "..."    the control's label reads exactly this
//   expect profile FIELD V    a member of the live profile, FIELD or FIELD[i]
//   dump NAME                 the object's subtree as one JSON line
//   shot FILE.png             a picture of the frame (window only)
//
// The file is someone else's text: it is read whole, bounded in size, line
// length and numbers, and parsed completely before anything runs, so a
// script with a fault does nothing at all. Parsing knows nothing of scenes:
// names are looked up when the command runs (ScenarioRunner.h).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input.h"

namespace app::scenario {

inline constexpr size_t kMaxFileBytes = 1 << 20;
inline constexpr size_t kMaxLineBytes = 4096;
inline constexpr size_t kMaxCommands = 100000;
inline constexpr double kMaxSeconds = 3600;     // one wait or hold
inline constexpr double kMaxTotalSeconds = 86400;  // every wait and hold together
inline constexpr double kMaxPixel = 16384;      // the largest window the host opens
inline constexpr size_t kMaxShotName = 128;
inline constexpr size_t kMaxDumpBytes = 64 << 20;  // all the dumps of one run

enum class Op { Wait, Tap, Scroll, Press, Move, Release, Key, Hold, ExpectActive, ExpectInactive, ExpectText,
                ExpectProfile, Dump, Shot };

struct Command {
    Op op = Op::Wait;
    int line = 0;
    std::string source;  // the line as written, without its comment, for messages
    std::string name;    // tap, scroll, expect, dump: the object path; expect profile: the member
    std::optional<size_t> index;  // expect profile FIELD[i]
    double seconds = 0;  // wait, hold
    float x = 0, y = 0;  // press, move
    zel::Key key = zel::Key::Escape;
    std::string text;    // expect text
    nlohmann::json value;  // expect profile
    std::string file;    // shot: a plain file name, checked by valid_shot_name
};

struct Scenario {
    std::string file;  // as given on the command line, for messages
    std::vector<Command> commands;
};

struct ParseError {
    int line = 0;  // 0: the file as a whole
    std::string message;
};

struct ParseResult {
    std::string file;
    std::optional<Scenario> scenario;  // set when there is no error
    std::vector<ParseError> errors;    // at most kMaxReportedErrors, in line order
};
inline constexpr size_t kMaxReportedErrors = 20;

ParseResult parse(std::string_view text, std::string file_label = "script");
// Reads the file (a regular file or a pipe, at most kMaxFileBytes) and parses it.
ParseResult load(const std::filesystem::path& path);

// "zelvrin: FILE:LINE: message", one line per error.
void print_errors(const ParseResult& r, std::ostream& err);

// Key names as scripts write them (case does not matter): the game's keys,
// without the host's own F11 (fullscreen) and F12 (screenshot).
std::optional<zel::Key> key_from_name(std::string_view name);
std::string_view key_name(zel::Key key);

// A shot's file name: letters, digits, '.', '_' and '-', ending in ".png",
// not starting with '.'; the host writes it into the shot folder and nowhere
// else, so a script cannot reach any other path.
bool valid_shot_name(std::string_view name);

}  // namespace app::scenario
