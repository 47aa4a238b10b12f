#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/check.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read what they expect from log captures; the rest is noise.
    zel::log::set_min_level(zel::log::Level::Error);
    // A misbuilt scene stops the test that built it (a test that builds one
    // on purpose says so with zel::ExpectCheckFailures).
    zel::set_checks_fatal(true);
    // The bot's grid store (and any other cache) goes to a folder of the
    // test runs' own, never to the user's; the games the tests start share it.
    if (!std::getenv("ZELVRIN_TEST_USER_CACHE")) {
        const auto cache = std::filesystem::temp_directory_path() / ("zelvrin-test-cache-" + std::to_string(getuid()));
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    }
    return RUN_ALL_TESTS();
}
