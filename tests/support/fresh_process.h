#pragma once
// "A fresh process" for the tests above the platform: every singleton
// dropped through the resets it registered (the music player and the sound
// switch with them), no event listener left, and an empty in-memory store,
// so nothing a test does reaches the user's files or the next test.
//
// A test that stands for a relaunch keeps its store and calls
// Util::SingletonRegistry::resetAll() alone.
#include <gtest/gtest.h>

#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/prefs.h"
#include "platform/ui/text.h"

inline void fresh_process() {
    Util::SingletonRegistry::resetAll();
    EventsMgr::ResetForTests();
    zel::install_prefs(zel::Prefs{});
    zel::Text::set_size_scale(1);
}

// Starts and ends every test in a fresh process; a fixture that owns a world
// drops it in its own TearDown before this one runs.
class FreshProcessTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_process(); }
    void TearDown() override { fresh_process(); }
};
