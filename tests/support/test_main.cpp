#include <gtest/gtest.h>

#include "platform/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read what they expect from log captures; the rest is noise.
    zel::log::set_min_level(zel::log::Level::Error);
    return RUN_ALL_TESTS();
}
