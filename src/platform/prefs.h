#pragma once
// Key-value storage: one JSON file, <data dir>/prefs.json, with the sections
// "string", "int" and "float", each mapping key to value. Every set reaches
// disk at once and atomically, so a game killed right after a write keeps it.
//
// A key holds one value: setting it in one section drops it from the others.
// Keys and string values must be valid UTF-8 and floats finite, because the
// file is JSON; a set that breaks this is refused (logged, nothing stored),
// so one bad value can never make every later write fail.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zel {

class Prefs {
public:
    // A store the game writes stays far below this; a bigger file is taken
    // for damage and set aside unread. No write goes over it: a store near
    // it is written without indentation, and a change that would still pass
    // it is refused (kept in memory, reported like a full disk).
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    // In memory only: nothing is read or written (tests, tools).
    Prefs() = default;
    // Backed by <dir>/prefs.json; the folder is created when missing. When
    // prefs.json is a link, writes replace its target and the link stays;
    // a target that is not a store (not a JSON object with at least one of
    // the sections, or an empty one) is left alone and the store stays in
    // memory, refusing to write, as below. A
    // file that is not valid JSON (or not an object, or with a section of the
    // wrong type, or larger than kMaxFileBytes) is moved aside to
    // prefs.json.corrupt (prefs.json.corrupt.N when that name is taken; ten
    // are kept, the oldest giving way to a new one) and the store starts
    // empty. When the old file can be neither read nor moved
    // aside, the store stays in memory and refuses to write, so it never
    // replaces data it could not keep.
    explicit Prefs(const std::filesystem::path& dir);

    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    int32_t get_int(const std::string& key, int32_t fallback = 0) const;
    float get_float(const std::string& key, float fallback = 0.0f) const;

    // Each returns false when the write could not reach disk (the value is
    // still held in memory for this session) and logs why. A value that would
    // take the store over kMaxFileBytes is refused and not held, so it cannot
    // make every later write fail.
    bool set_string(const std::string& key, const std::string& value);
    bool set_int(const std::string& key, int32_t value);
    bool set_float(const std::string& key, float value);

    bool has_key(const std::string& key) const;
    // False only when the change could not reach disk; deleting a key that
    // is not there writes nothing and answers true.
    bool delete_key(const std::string& key);
    bool delete_all();

    const std::filesystem::path& file() const { return file_; }
    bool persistent() const { return !file_.empty(); }
    // False when loading found a file it could neither read nor set aside.
    bool writable() const { return !write_blocked_; }
    // Why the last write failed, in a few words for the player ("No space
    // left on device"); empty after a write that reached disk. The log has
    // the whole story.
    const std::string& last_error() const { return last_error_; }

private:
    // A key's value in whichever section holds it, to put back a change the
    // store refused to write.
    struct Entry {
        std::optional<std::string> s;
        std::optional<int32_t> i;
        std::optional<float> f;
    };
    Entry entry(const std::string& key) const;
    void restore(const std::string& key, const Entry& e);
    bool commit(const std::string& key, const Entry& before);

    bool flush();
    void load();
    void drop_key(const std::string& key);

    std::filesystem::path file_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, int32_t> ints_;
    std::map<std::string, float> floats_;
    bool write_blocked_ = false;
    bool too_big_ = false;  // the last flush was refused for the size cap
    std::string blocked_why_;  // for the player, when the block has a reason of its own
    std::string last_error_;
};

// The process-wide store the game uses. Until the host installs one it is an
// in-memory store, so nothing a test does touches the user's files.
Prefs& prefs();
void install_prefs(Prefs store);

// Where saves, logs and screenshots live: the directory set by the host
// (--data-dir), else $XDG_DATA_HOME/zelvrin, else ~/.local/share/zelvrin.
// data_dir() creates the folder when it is missing (a failure is logged and
// the path is still returned, so the caller's own open reports it too).
std::filesystem::path data_dir();
void set_data_dir(std::optional<std::filesystem::path> dir);
std::filesystem::path default_data_dir();

}  // namespace zel
