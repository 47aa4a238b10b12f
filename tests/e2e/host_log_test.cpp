// The host's log: everything to <data dir>/zelvrin.log, the terminal only
// what a player or a maintainer needs, everything with --verbose.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/HostLog.h"
#include "support/read_text.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// Counts occurrences rather than lines: the search resumes one character after each hit, so a line
// holding the fragment twice adds 2, and "aa" is found twice in "aaa".
int lines_with(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(HostLog, TheTerminalGetsWarningsAndErrorsButNotTheAdCommentary) {
    using zel::log::Level;
    // The ad tag outranks the level, so even an Error stays off the terminal when its text begins
    // with [IADS]. The last row pins the position: the same tag later in the text hides nothing.
    struct Case {
        Level level;
        const char* text;
        bool shown;
    } cases[] = {
        {Level::Info, "window: drawing with llvmpipe", false},
        {Level::Warning, "host activity: no method 'x'", true},
        {Level::Error, "The data folder /x cannot be created", true},
        {Level::Error, "[IADS]IAdsManager PlayBannerAd", false},
        {Level::Warning, "[IADS]AdStageView close pressed with no ad on screen", false},
        {Level::Error, "saved [IADS] later in the line", true},
    };
    for (const auto& c : cases) EXPECT_EQ(app::HostLog::for_terminal(c.level, c.text), c.shown) << c.text;
}

TEST(HostLog, AHeadlessRunLogsEverythingToItsFileAndKeepsTheTerminalQuiet) {
    TempDir dir;
    const std::string args = "--headless --seconds 2 --data-dir " + dir.str();
    BinaryResult quiet = run_zelvrin(args, Stream::Err);
    ASSERT_EQ(quiet.exit_code, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find("[IADS]"), std::string::npos) << quiet.out;
    EXPECT_EQ(quiet.out.find("runtime permissions"), std::string::npos) << "info lines stay in the file";

    const std::string first = read_text(dir.path() / app::HostLog::kFileName);
    // Without these two checks the quiet ones above could pass because nothing was logged at all.
    // Finding the lines in the file shows that only the terminal left them out.
    EXPECT_GT(lines_with(first, "error: [IADS]"), 0) << first;
    EXPECT_GT(lines_with(first, "runtime permissions"), 0) << first;

    // The second launch shares the data folder and moves the first log to the old name, so the
    // first log has to be read before this point. With the same arguments both runs should log
    // equally many ad lines.
    BinaryResult verbose = run_zelvrin(args + " --verbose", Stream::Err);
    ASSERT_EQ(verbose.exit_code, 0);
    EXPECT_EQ(lines_with(verbose.out, "error: [IADS]"), lines_with(first, "error: [IADS]")) << verbose.out;
    EXPECT_EQ(read_text(dir.path() / app::HostLog::kOldFileName), first) << "the previous launch's log is kept";
}

TEST(HostLog, AFolderThatCannotHoldTheLogIsReportedAndACaptureStillSeesEveryLine) {
    TempDir dir;
    // Opening a directory for writing fails for root as well, which a permission bit would not
    // ensure.
    std::filesystem::create_directory(dir.path() / app::HostLog::kFileName);  // a folder where the file should go
    // The sink belongs to the whole process. It is set aside here and put back only after the
    // inner block has destroyed the log and the capture.
    zel::log::Sink before = zel::log::set_sink({});
    {
        app::HostLog log(dir.path(), false);
        EXPECT_FALSE(log.writing());
        zel::log::Capture capture;
        zel::log::warning("seen by the capture");
        EXPECT_TRUE(capture.contains("seen by the capture")) << "a capture still takes every line";
    }
    zel::log::set_sink(std::move(before));
}
