// The software-centre metadata's screenshots are pictures the program makes:
// each line of packaging/screenshots.txt, run as it says (at four steps a
// second, to keep it quick), gives a picture of the size the metadata
// declares for it, showing the game rather than an empty frame.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "png_reader.h"
#include "support/read_text.h"
#include "support/temp_dir.h"
#include "window_process.h"

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

TEST(MetainfoShots, EachListedPictureIsMadeByTheProgramAtItsDeclaredSize) {
    const auto prefix = display_prefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    const std::string metainfo = read_text(ZELVRIN_METAINFO_FILE);
    std::istringstream list(read_text(ZELVRIN_SCREENSHOT_LIST));
    TempDir dir;
    int shots = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
        ASSERT_NE(bar2, std::string::npos) << line;
        const std::string name = trim(line.substr(0, bar1)), options = trim(line.substr(bar2 + 1));
        ++shots;
        std::smatch m;
        const std::regex declared("<image type=\"source\" width=\"([0-9]+)\" height=\"([0-9]+)\">[^<]*/" + name +
                                  "\\.png</image>");
        ASSERT_TRUE(std::regex_search(metainfo, m, declared)) << name << " is not in the metadata";
        const int w = std::stoi(m[1]), h = std::stoi(m[2]);

        const fs::path shot = dir.path() / (name + ".png");
        const auto r = run_game(*prefix, "--screenshot '" + shot.string() + "' " + options + " --fps 4 --data-dir '" +
                                             (dir.path() / name).string() + "'");
        ASSERT_EQ(r.exit_code, 0) << name << ": " << options << "\n" << r.output;
        const Image img = read_png(shot);
        ASSERT_TRUE(img.ok()) << name;
        EXPECT_EQ(img.w, w) << name;
        EXPECT_EQ(img.h, h) << name;
        // Not one flat colour: count the distinct colours of a coarse grid.
        std::set<uint32_t> colours;
        for (int y = 0; y < img.h; y += 16)
            for (int x = 0; x < img.w; x += 16) {
                const uint8_t* p = img.at(x, y);
                colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        EXPECT_GT(colours.size(), 20u) << name << " looks empty";
    }
    EXPECT_GE(shots, 3) << "the list names fewer pictures than a software centre wants";
    const std::regex entry("<screenshot[ >]");
    EXPECT_EQ(std::distance(std::sregex_iterator(metainfo.begin(), metainfo.end(), entry), std::sregex_iterator()),
              shots)
        << "the metadata lists other pictures than packaging/screenshots.txt";
}

}  // namespace
