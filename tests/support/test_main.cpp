#include <gtest/gtest.h>

#include "platform/check.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read what they expect from log captures; the rest is noise.
    zel::log::set_min_level(zel::log::Level::Error);
    // A misbuilt scene stops the test that built it (a test that builds one
    // on purpose says so with zel::ExpectCheckFailures).
    zel::set_checks_fatal(true);
    return RUN_ALL_TESTS();
}
