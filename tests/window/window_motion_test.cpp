// The window host's pictures of a run at 60 and 144 frames a second: the
// tube moves on every frame, although the rig moves only on fixed steps of
// 0.02 s (at 144 Hz two frames in three run no step).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "png_reader.h"
#include "support/temp_dir.h"
#include "window_process.h"

namespace fs = std::filesystem;

namespace {

// Pixels that changed between two shots in a band of the tube's wall left of
// the ball, where only the camera's motion changes the picture.
int changed(const Image& a, const Image& b) {
    int n = 0;
    for (int y = a.h / 5; y < a.h / 2; ++y)
        for (int x = a.w / 8; x < 3 * a.w / 8; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > 2) {
                    ++n;
                    break;
                }
    return n;
}

}  // namespace

TEST(WindowMotion, TheTubeMovesOnEveryFrameAt60And144Hz) {
    const auto prefix = display_prefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    for (int fps : {60, 144}) {
        SCOPED_TRACE(fps);
        TempDir dir;
        constexpr int kShots = 10;
        {
            std::ofstream script(dir.path() / "frames.txt");
            script << "wait 2\n";
            for (int i = 0; i < kShots; ++i) script << "shot f" << i << ".png\nwait " << 1.0 / fps << "\n";
        }
        const auto r = run_game(*prefix, "--script '" + (dir.path() / "frames.txt").string() +
                                             "' --play endless --seed 5 --window 480x270 --fps " + std::to_string(fps) +
                                             " --shot-dir '" + dir.str() + "' --data-dir '" + dir.str() + "'");
        ASSERT_EQ(r.exit_code, 0) << r.output;
        std::vector<Image> shots;
        for (int i = 0; i < kShots; ++i) shots.push_back(read_png(dir.path() / ("f" + std::to_string(i) + ".png")));
        int least = 1 << 30, most = 0;
        for (int i = 1; i < kShots; ++i) {
            ASSERT_TRUE(shots[i].ok() && shots[i - 1].ok());
            const int n = changed(shots[i - 1], shots[i]);
            least = std::min(least, n);
            most = std::max(most, n);
        }
        const int band = (shots[0].h / 2 - shots[0].h / 5) * (shots[0].w / 4);
        EXPECT_GT(least, band / 50) << "a frame showed no motion";
        // Nearly the same motion each frame, not a jump every third one.
        EXPECT_LT(most, 2 * least);
    }
}
