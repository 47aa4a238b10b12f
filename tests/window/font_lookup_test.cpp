// Where the interface's fonts come from: fontconfig's view of the system (a
// configuration of the test's own stands in for a system that keeps its
// fonts elsewhere than Debian does), the player's own folder, and nothing
// at all, in which case the player is told in the terminal and the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "platform/log.h"
#include "platform/render/font.h"
#include "platform/render/font_files.h"
#include "png_reader.h"
#include "support/temp_dir.h"
#include "window_process.h"

namespace fs = std::filesystem;
using namespace zel::render;

namespace {

const fs::path kDebian = kDefaultFontDir;

bool have_dejavu() {
    return fs::exists(kDebian / "DejaVuSans.ttf") && fs::exists(kDebian / "DejaVuSans-Bold.ttf") &&
           fs::exists(kDebian / "DejaVuSerif.ttf");
}

// A system whose fonts live in the folders named, and nowhere else: a
// fontconfig configuration that names only them (not /usr/share/fonts).
class FontSystem {
public:
    // Fontconfig's caches of these folders stay in them too.
    FontSystem() {
        fs::create_directories(root_.path() / "cache");
        fs::create_directories(root_.path() / "empty");
        if (const char* was = std::getenv("XDG_CACHE_HOME")) cache_was_ = was;
        setenv("XDG_CACHE_HOME", (root_.path() / "cache").c_str(), 1);
    }
    ~FontSystem() {
        if (cache_was_) setenv("XDG_CACHE_HOME", cache_was_->c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
    }
    fs::path folder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& copies) {
        const fs::path dir = root_.path() / name;
        fs::create_directories(dir);
        for (const auto& [from, to] : copies) fs::copy_file(kDebian / from, dir / to);
        return dir;
    }
    // The configuration file of a system with just these folders.
    fs::path config(const std::string& name, const std::vector<fs::path>& dirs) {
        const fs::path file = root_.path() / (name + ".conf");
        std::ofstream out(file);
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
        for (const fs::path& d : dirs) out << "  <dir>" << d.string() << "</dir>\n";
        out << "  <cachedir>" << (root_.path() / "cache").string() << "</cachedir>\n</fontconfig>\n";
        return file;
    }
    fs::path empty() const { return root_.path() / "empty"; }
    const fs::path& root() const { return root_.path(); }

private:
    TempDir root_;
    std::optional<std::string> cache_was_;
};

// FONTCONFIG_FILE for the scope of a test in this process.
class UseConfig {
public:
    explicit UseConfig(const fs::path& file) {
        if (const char* was = std::getenv("FONTCONFIG_FILE")) was_ = was;
        setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }
    ~UseConfig() {
        if (was_) setenv("FONTCONFIG_FILE", was_->c_str(), 1);
        else unsetenv("FONTCONFIG_FILE");
    }

private:
    std::optional<std::string> was_;
};

std::string first(const std::vector<FontFile>& v) { return v.empty() ? "" : fs::path(v.front().path).filename(); }

TEST(FontLookup, TheGamesFamilyFirstThenAnyFaceThatCoversTheText) {
    if (!have_dejavu()) GTEST_SKIP() << "needs the DejaVu faces in " << kDebian;
    FontSystem sys;
    std::ofstream(sys.root() / "junk") << "not a font";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* regular;
        const char* bold;  // "" for none
    } cases[] = {
        {"the family, whatever its files are called, among others",
         {{"DejaVuSans.ttf", "a.ttf"}, {"DejaVuSans-Bold.ttf", "b.ttf"}, {"DejaVuSerif.ttf", "c.ttf"},
          {"DejaVuSans-Oblique.ttf", "d.ttf"}, {"DejaVuSansMono.ttf", "e.ttf"}},
         "a.ttf", "b.ttf"},
        {"another family, with its own bold", {{"DejaVuSerif.ttf", "s.ttf"}, {"DejaVuSerif-Bold.ttf", "sb.ttf"}},
         "s.ttf", "sb.ttf"},
        {"no bold of the same family: bold draws with the regular face",
         {{"DejaVuSerif.ttf", "s.ttf"}, {"DejaVuSans-Bold.ttf", "b.ttf"}}, "s.ttf", ""},
        {"only slanted faces: none upright to draw with", {{"DejaVuSans-Oblique.ttf", "o.ttf"}}, "", ""},
        {"no fonts", {}, "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path dir = sys.folder("case" + std::to_string(n++), c.files);
        if (c.files.empty()) std::ofstream(dir / "empty.ttf") << "not a font either";
        // The same answer from the player's folder and from a system that holds only it.
        const FontFiles own = find_font_files(dir.string());
        UseConfig system(sys.config("sys" + std::to_string(n), {dir}));
        const FontFiles seen = find_font_files();
        for (const FontFiles* f : {&own, &seen}) {
            EXPECT_EQ(first(f->regular), c.regular) << c.what;
            EXPECT_EQ(first(f->bold), c.bold) << c.what;
        }
    }
}

TEST(FontLookup, ThePlayersFolderComesFirstAndFallsBackToTheSystem) {
    if (!have_dejavu()) GTEST_SKIP() << "needs the DejaVu faces in " << kDebian;
    FontSystem sys;
    const fs::path mine = sys.folder("mine", {{"DejaVuSerif.ttf", "mine.ttf"}});
    const fs::path elsewhere = sys.folder("elsewhere", {{"DejaVuSans.ttf", "sys.ttf"}});
    UseConfig system(sys.config("sys", {elsewhere}));
    zel::log::Capture log;
    auto set = shared_font_set(mine.string());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(fs::path(set->face(FaceStyle::Regular).path()).filename(), "mine.ttf");
    // A folder with no usable face: the system's fonts, with a word why.
    set = shared_font_set(sys.empty().string());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(fs::path(set->face(FaceStyle::Regular).path()).filename(), "sys.ttf");
    EXPECT_TRUE(log.contains("no usable font in " + sys.empty().string()));

    setenv(kFontDirEnv, "/from/env", 1);
    EXPECT_EQ(font_dir_override(), "/from/env");
    EXPECT_EQ(font_dir_override("/from/option"), "/from/option");
    unsetenv(kFontDirEnv);
    EXPECT_EQ(font_dir_override(), "");
}

#define NEED_A_DISPLAY(prefix)                                      \
    const auto prefix = display_prefix();                          \
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";

// Share of the box (fractions of the picture, y from the top) whose pixels
// differ clearly between a and b.
double changed(const Image& a, const Image& b, double x0, double y0, double x1, double y1) {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(y0 * a.h); y < static_cast<int>(y1 * a.h); ++y)
        for (int x = static_cast<int>(x0 * a.w); x < static_cast<int>(x1 * a.w); ++x) {
            const uint8_t *p = a.at(x, y), *q = b.at(x, y);
            ++all;
            hit += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }
    return all ? static_cast<double>(hit) / all : 0;
}

int count_lines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// The menu (drawn at 12 s of game time, four steps a second to keep it quick)
// of a player whose system keeps its fonts somewhere of its own.
TEST(FontLookup, TheMenusTextsAreDrawnWhereverTheSystemKeepsItsFonts) {
    if (!have_dejavu()) GTEST_SKIP() << "needs the DejaVu faces in " << kDebian;
    NEED_A_DISPLAY(prefix);
    FontSystem sys;
    const fs::path hidden = sys.folder("hidden", {{"DejaVuSans.ttf", "face.ttf"}, {"DejaVuSans-Bold.ttf", "bold.ttf"}});
    const fs::path serif = sys.folder("serif", {{"DejaVuSerif.ttf", "s.ttf"}, {"DejaVuSerif-Bold.ttf", "sb.ttf"}});
    auto menu = [&](const std::string& name, const fs::path& config, const std::string& more = "") {
        const fs::path shot = sys.root() / (name + ".png");
        const auto r = run_game(*prefix +  " env FONTCONFIG_FILE='" + config.string() + "' XDG_CACHE_HOME='" +
                                    (sys.root() / "cache").string() + "'",
                                "--screenshot '" + shot.string() + "' --seconds 12 --fps 4 --window 640x360 " +
                                    more + " --data-dir '" + (sys.root() / ("data-" + name)).string() + "'",
                                // A bound for a hung game only: with forty busy processes
                                // beside it, the default minute was seen to run out.
                                300);
        EXPECT_EQ(r.exit_code, 0) << name << "\n" << r.output;
        return std::make_pair(read_png(shot), r.output);
    };
    const auto [moved, moved_log] = menu("moved", sys.config("moved", {hidden}));
    const auto [other, other_log] = menu("other", sys.config("other", {serif}));
    const auto [own, own_log] = menu("own", sys.config("none", {sys.empty()}), "--font-dir '" + hidden.string() + "'");
    const auto [none, none_log] = menu("none", sys.config("none", {sys.empty()}));
    for (const Image* img : {&moved, &other, &own, &none}) ASSERT_TRUE(img->ok());

    // The labels, against the same menu without any text.
    const struct {
        const char* label;
        double x0, y0, x1, y1, least;
    } labels[] = {{"Title", 0.25, 0.17, 0.75, 0.39, 0.08},
                  {"ClickText", 0.3, 0.38, 0.7, 0.46, 0.08},
                  {"the buttons' names", 0.25, 0.8, 0.75, 0.86, 0.08},
                  {"BestTxt (one digit)", 0.08, 0.06, 0.16, 0.13, 0.03}};
    for (const auto& l : labels) {
        EXPECT_GT(changed(moved, none, l.x0, l.y0, l.x1, l.y1), l.least) << l.label << " with the fonts moved";
        EXPECT_GT(changed(other, none, l.x0, l.y0, l.x1, l.y1), l.least) << l.label << " in another family";
    }
    EXPECT_GT(changed(moved, other, 0.25, 0.17, 0.75, 0.39), 0.05) << "the other family's title looks otherwise";
    EXPECT_TRUE(own.rgba == moved.rgba) << "--font-dir draws with the same faces";
    EXPECT_EQ(count_lines(moved_log + other_log + own_log, "render: no usable font"), 0)
        << moved_log << other_log << own_log;

    // No font at all: said once on the terminal, and over the frame in the
    // program's own dot letters (white on a dark panel at the top).
    EXPECT_EQ(count_lines(none_log, "render: no usable font found"), 1) << none_log;
    EXPECT_NE(none_log.find("--font-dir"), std::string::npos) << none_log;
    int ink = 0, panel = 0;
    for (int y = static_cast<int>(0.04 * none.h); y < static_cast<int>(0.15 * none.h); ++y)
        for (int x = static_cast<int>(0.35 * none.w); x < static_cast<int>(0.65 * none.w); ++x) {
            const uint8_t* p = none.at(x, y);
            ink += p[0] > 240 && p[1] > 240 && p[2] > 240;
            panel += p[0] < 40 && p[1] < 40 && p[2] < 50;
        }
    EXPECT_GT(ink, 300) << "the notice's letters";
    EXPECT_GT(panel, 1500) << "the notice's panel";
    EXPECT_LT(changed(moved, none, 0.02, 0.45, 0.2, 0.65), 0.02) << "the rest of the menu is drawn as ever";
}

}  // namespace
