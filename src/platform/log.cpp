/*
 * Funnels the lines of info(), warning() and error() through write(), which hands them to the
 * installed sink or else prints them to stderr. The sink and the minimum level are process-wide
 * state, and Capture works by swapping the sink.
 */
#include "platform/log.h"

#include <cstdio>

namespace zel::log {
namespace {
Sink& sink() {
    static Sink s;
    return s;
}
Level& min_level() {
    static Level l = Level::Info;
    return l;
}
const char* prefix(Level level) {
    switch (level) {
        case Level::Warning: return "warning: ";
        case Level::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void write(Level level, std::string_view text) {
    // The minimum level filters stderr output only: with the minimum at Error, an Info line still
    // reaches an installed sink.
    if (static_cast<int>(level) < static_cast<int>(min_level()) && !sink()) return;
    if (sink()) {
        sink()(level, text);
        return;
    }
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

void info(std::string_view text) { write(Level::Info, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void error(std::string_view text) { write(Level::Error, text); }

Sink set_sink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void set_min_level(Level level) { min_level() = level; }

Capture::Capture() {
    // The lambda holds this object's address, so the Capture must stay in place while installed.
    // Nested captures must end in reverse order, as each puts back the sink it found.
    previous_ = set_sink([this](Level level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

Capture::~Capture() { set_sink(std::move(previous_)); }

bool Capture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Capture::count(Level level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace zel::log
