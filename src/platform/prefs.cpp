#include "platform/prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "platform/log.h"

namespace zel {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr const char* kStringSection = "string";
constexpr const char* kIntSection = "int";
constexpr const char* kFloatSection = "float";

std::string errno_text(int err) { return std::strerror(err); }

// nlohmann refuses to dump invalid UTF-8, so anything that would break the
// file is stopped at the door.
bool valid_utf8(std::string_view s) {
    // Walks one character at a time: the lead byte tells how many bytes follow and gives the top
    // bits of the code point, and each following byte adds six more.
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the character's last byte. A lone 0xC3 at the end of a
        // one-byte string gives 1 >= 1 and is refused before anything past the end is read.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Refuses encodings longer than needed, values beyond Unicode and surrogates. The bytes C0
        // 80 decode to 0, below the 0x80 that two bytes must reach, while C3 A9 gives 0xE9 and
        // passes.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool write_all(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // A write may take only part of the data, so p and left advance by what was accepted. An
        // interrupted call is repeated from the same place.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The temporary file of a write belongs to this process: its name carries
// the process id (<file>.tmp.<pid>.<n>) and it is made fresh, never opened
// over something already there, so neither a leftover, a link planted there
// nor a folder of that name can redirect or block the write, and no file of
// another process is ever touched.
constexpr const char* kTempMark = ".tmp.";

int open_temp(const fs::path& file, fs::path& tmp) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const std::string stem = file.string() + kTempMark + std::to_string(::getpid()) + ".";
    for (int n = 0; n < 100; ++n) {
        tmp = stem + std::to_string(n);
        const int fd = ::open(tmp.c_str(), flags, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process id in a temporary file's name, when it is one of ours.
std::optional<long> temp_owner(const std::string& name, const std::string& file_name) {
    const std::string head = file_name + kTempMark;
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return std::nullopt;
    const std::string rest = name.substr(head.size());
    const size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) return std::nullopt;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(rest[i]))) return std::nullopt;
    if (dot > 9) return std::nullopt;
    return std::stol(rest.substr(0, dot));
}

// Temporary files whose process has ended are what a kill in the middle of
// a write leaves; a live process's are its own business. (A browser page
// always has the same process id.)
void remove_dead_temps(const fs::path& file) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string name = file.filename().string();
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const auto owner = temp_owner(entry, name);
        if (!owner) continue;
        // One carrying this process's id is an earlier process's that had
        // the same id (writes finish before a load can run); another
        // process's only once it has ended.
        if (*owner != ::getpid() && (::kill(static_cast<pid_t>(*owner), 0) == 0 || errno != ESRCH)) continue;
        std::error_code kind;
        const auto st = it->symlink_status(kind);
        if (kind || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
        if (::unlink(it->path().c_str()) == 0)
            log::info("prefs: removed " + it->path().string() + ", left by a write that never finished");
    }
}

// The rename is only durable once the folder entry itself is on disk.
bool sync_dir(const fs::path& dir, std::string& why) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open folder: " + errno_text(errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    // Some file systems cannot sync a folder; the rename is as safe as they allow.
    if (!ok && (errno == EINVAL || errno == ENOTSUP)) ok = true;
    if (!ok) why = "cannot sync folder: " + errno_text(errno);
    ::close(fd);
    return ok;
}

// Where a write has to land for the file to change: a link (dotfile managers
// keep the real file elsewhere) is followed to its final target, so the
// rename replaces the target and the link stays a link.
fs::path write_target(const fs::path& file) {
    fs::path p = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // A file that does not exist yet is no link either, so a first save lands on the path as
        // given, or on the missing target of a link.
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return p;
        // A relative target counts from the folder of the link and not from the working directory:
        // /a/prefs.json pointing to ../b/p.json becomes /a/../b/p.json.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;  // a loop: the open below reports it
}

bool atomic_write(const fs::path& link, const std::string& text, std::string& why, int& err) {
    const fs::path file = write_target(link);
    fs::path tmp;
    auto fail = [&](const std::string& what) {
        err = errno;
        why = what + ": " + errno_text(err);
        return false;
    };
    int fd = open_temp(file, tmp);
    if (fd < 0) return fail("cannot create " + tmp.string());
    bool ok = write_all(fd, text) || fail("cannot write " + tmp.string());
    if (ok && ::fsync(fd) != 0) ok = fail("cannot sync " + tmp.string());
    if (::close(fd) != 0 && ok) ok = fail("cannot close " + tmp.string());
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) ok = fail("cannot replace " + file.string());
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    fs::path dir = file.parent_path();
    if (sync_dir(dir.empty() ? fs::path(".") : dir, why)) return true;
    err = errno;
    return false;
}

bool read_file(const fs::path& file, std::string& text, std::string& why) {
    std::error_code ec;
    // Links are followed here, so a link to a regular file passes. Folders and pipes stop here;
    // opening a pipe could block.
    if (!fs::is_regular_file(file, ec)) {
        why = "not a regular file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open: " + errno_text(errno);
        return false;
    }
    std::ostringstream buf;
    // An empty file sets the fail flag on buf but not the bad flag on in, so it comes back as
    // empty text, which load() then treats as invalid JSON.
    buf << in.rdbuf();
    if (in.bad()) {
        why = "cannot read: " + errno_text(errno);
        return false;
    }
    text = buf.str();
    return true;
}

bool fits_int32(const json& v) {
    // Unsigned values go first because is_number_integer() is true for them too, and a huge one
    // would wrap when read as int64_t. 3000000000 is above 2147483647 and refused; 1.0 is a float
    // and refused as well.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

// Empty when the document is a store we can take whole; else why not.
std::string check_document(const json& doc) {
    if (!doc.is_object()) return "not a JSON object";
    struct Section {
        const char* name;
        bool (*accepts)(const json&);
    };
    static const Section sections[] = {
        {kStringSection, [](const json& v) { return v.is_string(); }},
        {kIntSection, fits_int32},
        // A number beyond a float would load as infinity, which the next
        // save writes as null and so spoils the whole file.
        {kFloatSection,
         [](const json& v) {
             return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
         }},
    };
    for (const auto& s : sections) {
        auto it = doc.find(s.name);
        // A missing section is fine and simply loads nothing.
        if (it == doc.end()) continue;
        if (!it->is_object()) return std::string("section \"") + s.name + "\" is not an object";
        for (auto e = it->begin(); e != it->end(); ++e)
            if (!s.accepts(e.value()))
                return std::string("section \"") + s.name + "\" has a bad value for \"" + e.key() + "\"";
    }
    return {};
}

// How many set-aside stores are kept: prefs.json.corrupt and .1 to .9.
constexpr int kKeptCasualties = 10;

// prefs.json.corrupt, or the first free prefs.json.corrupt.N, so an older
// casualty is never replaced by a newer one while there is room. With every
// place taken the oldest file there (by its time of change) gives way, so
// casualties can never pile up until the store refuses to start. Names past
// the kept ones (an older build kept up to 1,000) are left as they are.
fs::path corrupt_target(const fs::path& file) {
    fs::path base = file;
    base += ".corrupt";
    std::error_code ec;
    fs::path oldest;
    fs::file_time_type oldest_time{};
    for (int n = 0; n < kKeptCasualties; ++n) {
        fs::path p = base;
        if (n > 0) p += "." + std::to_string(n);
        const auto st = fs::symlink_status(p, ec);
        if (!fs::exists(st)) return p;
        if (!fs::is_regular_file(st)) continue;  // not ours to remove
        const auto when = fs::last_write_time(p, ec);
        if (!ec && (oldest.empty() || when < oldest_time)) {
            oldest = p;
            oldest_time = when;
        }
    }
    if (oldest.empty() || !fs::remove(oldest, ec) || ec) return {};
    log::warning("prefs: removed the oldest set-aside store " + oldest.string() + " to make room for a new one");
    return oldest;
}

}  // namespace

Prefs::Prefs(const fs::path& dir) : file_(dir / kFileName) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A failure here is only logged: the store still works in memory, and later saves report their
    // own errors.
    if (ec) log::error("prefs: cannot create " + dir.string() + ": " + ec.message());
    load();
}

void Prefs::load() {
    std::error_code ec;
    const bool exists = fs::exists(file_, ec);
    if (ec) {
        log::error("prefs: cannot look at " + file_.string() + ": " + ec.message() +
                   "; keeping settings in memory only");
        write_blocked_ = true;
        return;
    }
    remove_dead_temps(write_target(file_));
    if (!exists) return;

    std::string text, why, problem;
    json doc;
    if (const auto size = fs::file_size(file_, ec); !ec && size > kMaxFileBytes) {
        problem = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    } else if (!read_file(file_, text, why)) {
        log::error("prefs: " + file_.string() + ": " + why + "; keeping settings in memory only");
        write_blocked_ = true;
        return;
    } else {
        doc = json::parse(text, nullptr, false);
        problem = doc.is_discarded() ? "not valid JSON" : check_document(doc);
    }
    // Behind a link the file is someone else's until it shows it is a
    // store (an object with our sections, or an empty one): a link pointed
    // at the wrong file must not have that file renamed and replaced.
    const bool linked = fs::is_symlink(fs::symlink_status(file_, ec));
    if (linked) {
        const bool store_like =
            !doc.is_discarded() && doc.is_object() &&
            (doc.empty() || doc.contains(kStringSection) || doc.contains(kIntSection) || doc.contains(kFloatSection));
        if (!store_like) {
            const fs::path real = write_target(file_);
            const std::string what = problem.empty() ? "it has none of a store's sections" : problem;
            log::error("prefs: " + file_.string() + " links to " + real.string() + ", which is not a Zelvrin store (" +
                       what + "); leaving it alone and keeping settings in memory only");
            write_blocked_ = true;
            blocked_why_ = "prefs.json links to a file that is not a save (" + real.filename().string() + ")";
            return;
        }
    }
    if (problem.empty()) {
        if (auto it = doc.find(kStringSection); it != doc.end())
            for (auto e = it->begin(); e != it->end(); ++e) strings_[e.key()] = e->get<std::string>();
        if (auto it = doc.find(kIntSection); it != doc.end())
            for (auto e = it->begin(); e != it->end(); ++e) ints_[e.key()] = static_cast<int32_t>(e->get<int64_t>());
        if (auto it = doc.find(kFloatSection); it != doc.end())
            for (auto e = it->begin(); e != it->end(); ++e) floats_[e.key()] = e->get<float>();
        for (auto e = doc.begin(); e != doc.end(); ++e)
            if (e.key() != kStringSection && e.key() != kIntSection && e.key() != kFloatSection)
                log::warning("prefs: ignoring unknown section \"" + e.key() + "\" in " + file_.string());
        return;
    }

    // Beside the link's target, when it is a link, so the link keeps working.
    const fs::path real = write_target(file_);
    const fs::path aside = corrupt_target(real);
    if (!aside.empty()) fs::rename(real, aside, ec);
    if (aside.empty() || ec) {
        log::error("prefs: " + file_.string() + " is unreadable (" + problem + ") and cannot be moved aside" +
                   (ec ? ": " + ec.message() : std::string()) + "; keeping settings in memory only");
        write_blocked_ = true;
        return;
    }
    log::error("prefs: " + file_.string() + " is unreadable (" + problem + "); moved it to " + aside.string() +
               " and starting empty");
}

bool Prefs::flush() {
    too_big_ = false;
    if (!persistent()) return true;
    if (write_blocked_) {
        log::error("prefs: not writing " + file_.string() + ": the file there could not be read or set aside");
        last_error_ = blocked_why_.empty() ? "the old save file could not be read" : blocked_why_;
        return false;
    }
    json doc = json::object();
    doc[kStringSection] = json::object();
    doc[kIntSection] = json::object();
    doc[kFloatSection] = json::object();
    for (const auto& [k, v] : strings_) doc[kStringSection][k] = v;
    for (const auto& [k, v] : ints_) doc[kIntSection][k] = v;
    for (const auto& [k, v] : floats_) doc[kFloatSection][k] = v;

    // What the game writes it must be able to read: a store over the cap is
    // set aside unread at the next start, so a big one is written without
    // indentation, and one over the cap even then is not written at all.
    std::string text = doc.dump(2) + "\n";
    if (text.size() > kMaxFileBytes) text = doc.dump() + "\n";
    if (text.size() > kMaxFileBytes) {
        log::error("prefs: not writing " + file_.string() + ": it would be " + std::to_string(text.size()) +
                   " bytes, more than the " + std::to_string(kMaxFileBytes >> 20) + " MB a store may have");
        last_error_ = "the save would be larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        too_big_ = true;
        return false;
    }
    std::string why;
    int err = 0;
    if (!atomic_write(file_, text, why, err)) {
        log::error("prefs: " + why);
        last_error_ = err ? errno_text(err) : why;
        return false;
    }
    last_error_.clear();
    return true;
}

Prefs::Entry Prefs::entry(const std::string& key) const {
    Entry e;
    if (auto it = strings_.find(key); it != strings_.end()) e.s = it->second;
    if (auto it = ints_.find(key); it != ints_.end()) e.i = it->second;
    if (auto it = floats_.find(key); it != floats_.end()) e.f = it->second;
    return e;
}

void Prefs::restore(const std::string& key, const Entry& e) {
    drop_key(key);
    if (e.s) strings_[key] = *e.s;
    if (e.i) ints_[key] = *e.i;
    if (e.f) floats_[key] = *e.f;
}

// Writes a change made in memory; one the size cap refuses is undone.
bool Prefs::commit(const std::string& key, const Entry& before) {
    if (flush()) return true;
    if (too_big_) restore(key, before);
    return false;
}

// Setters call this before storing, so a key they write has one type: set_int followed by
// set_string on the same key leaves no int behind.
void Prefs::drop_key(const std::string& key) {
    strings_.erase(key);
    ints_.erase(key);
    floats_.erase(key);
}

// Looks only in the map of its own type, as the other getters do: a key stored as an int gives the
// fallback here and is not converted.
std::string Prefs::get_string(const std::string& key, const std::string& fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

int32_t Prefs::get_int(const std::string& key, int32_t fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

float Prefs::get_float(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

bool Prefs::set_string(const std::string& key, const std::string& value) {
    if (!valid_utf8(key) || !valid_utf8(value)) {
        log::error("prefs: refusing a string that is not valid UTF-8 (key \"" + key + "\")");
        return false;
    }
    const Entry before = entry(key);
    drop_key(key);
    strings_[key] = value;
    return commit(key, before);
}

bool Prefs::set_int(const std::string& key, int32_t value) {
    if (!valid_utf8(key)) {
        log::error("prefs: refusing a key that is not valid UTF-8");
        return false;
    }
    const Entry before = entry(key);
    drop_key(key);
    ints_[key] = value;
    return commit(key, before);
}

bool Prefs::set_float(const std::string& key, float value) {
    if (!valid_utf8(key) || !std::isfinite(value)) {
        log::error("prefs: refusing a float that is not finite or a key that is not valid UTF-8 (key \"" + key +
                   "\")");
        return false;
    }
    const Entry before = entry(key);
    drop_key(key);
    floats_[key] = value;
    return commit(key, before);
}

bool Prefs::has_key(const std::string& key) const {
    return strings_.count(key) || ints_.count(key) || floats_.count(key);
}

bool Prefs::delete_key(const std::string& key) {
    // Deleting an absent key succeeds without touching the disk.
    if (!has_key(key)) return true;
    drop_key(key);
    return flush();
}

// The file stays, rewritten with three empty sections.
bool Prefs::delete_all() {
    strings_.clear();
    ints_.clear();
    floats_.clear();
    return flush();
}

namespace {
Prefs& global_prefs() {
    // Created on first use, which avoids depending on the order in which globals are initialised.
    // Until install_prefs() is called it is a default-constructed store.
    static Prefs store;
    return store;
}
std::optional<fs::path>& data_dir_override() {
    static std::optional<fs::path> dir;
    return dir;
}
}  // namespace

Prefs& prefs() { return global_prefs(); }

// Assigns into the existing object, so references handed out by prefs() stay valid and see the new
// contents.
void install_prefs(Prefs store) { global_prefs() = std::move(store); }

// Tries XDG_DATA_HOME, then HOME, then the home folder in the user database, and last a folder
// relative to the working directory. Empty variables count as unset.
fs::path default_data_dir() {
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "zelvrin";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // pw_dir points into storage that a later getpwuid() call may overwrite, so it is copied
        // into a path straight away below.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "zelvrin";
    log::warning("prefs: no home folder; keeping data in ./zelvrin-data");
    return fs::path("zelvrin-data");
}

fs::path data_dir() {
    fs::path dir = data_dir_override() ? *data_dir_override() : default_data_dir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The path is returned even when the folder could not be made; errors then show up where it is
    // used.
    if (ec) log::error("cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

// An empty value brings back the default folder. A store built earlier keeps its file, since its
// path was fixed at construction.
void set_data_dir(std::optional<fs::path> dir) { data_dir_override() = std::move(dir); }

}  // namespace zel
