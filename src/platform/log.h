#pragma once
// The engine log: plain, warning and error lines of text. Lines go to stderr
// unless a sink is installed; tests install a capture to read them back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::log {

enum class Level { Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
};

using Sink = std::function<void(Level, std::string_view)>;

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// Replaces the sink and returns the previous one; an empty sink restores stderr.
Sink set_sink(Sink sink);

// Lines below this level are dropped (default: Info, everything is written).
void set_min_level(Level level);

// Collects every line while it lives; nests, and restores the sink it replaced.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(Level level) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Sink previous_;
};

}  // namespace zel::log
