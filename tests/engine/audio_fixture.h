#pragma once
// Placeholder sounds for the audio tests: silent clips of plausible lengths
// under the real sound ids, plus numbered effects for the cache rules. The
// shipped sounds are made by the content layer; nothing here ships.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/AudioController.h"
#include "engine/AudioManager.h"
#include "engine/audio/ObjectPool.h"
#include "engine/timer/SystemManager.h"
#include "platform/audio_output.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "engine/base/Singleton.h"
#include "support/fresh_process.h"

namespace audio_test {

constexpr double kMusicLength = 32.0;
constexpr double kButtonTApLength = 0.25;

inline std::string FxId(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "fx%02d", i);
    return buf;
}

inline void RegisterPlaceholderSounds() {
    static bool done = false;
    if (done) return;
    done = true;
    auto clip = [](const std::string& id, double seconds) {
        zel::Resources::add_asset("Audio/" + id, [seconds] { return zel::AudioClip::silent(seconds); });
    };
    clip("10114", kMusicLength);
    clip("ButtonTAp", kButtonTApLength);
    clip("button", 0.1);
    clip("rewarded", 1.2);
    clip("LevelComplete", 2.0);
    clip("OtherMusic", 20.0);
    for (int i = 1; i <= 15; ++i) clip(FxId(i), 0.5);
    zel::Resources::add_prefab(AudioController::kPlayerTemplatePath, AudioObject::CreateTemplate);
}

class AudioService : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlaceholderSounds();
        fresh_process();
    }
    void TearDown() override { fresh_process(); }

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // Puts the seconds clock at a whole second after the test began, without
    // running a frame.
    void at_second(int s) { world.clock().unscaled_time = s; }

    static AudioController& controller() { return AudioController::Instance(); }
    static ObjectPool& pool() { return ObjectPool::Get(AudioController::kPoolName); }

    zel::World world;
};

}  // namespace audio_test
