/*
 * Checks that an AudioSource and the installed audio output agree on what is playing, for how long
 * and at what level. Playback time moves here only when a test runs World::frame, so clip ends are
 * reached by adding up frame times, without waiting or mixing. The voices sit in the output behind
 * zel::audio_output(), which the tests share, so a test that counts voices relies on earlier ones
 * having ended theirs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio_output.h"
#include "platform/log.h"
#include "platform/world.h"

using zel::AudioClip;
using zel::AudioSource;

namespace {

class Output : public ::testing::Test {
protected:
    AudioSource* source(std::shared_ptr<const AudioClip> clip) {
        auto* s = zel::GameObject::create("speaker")->add_component<AudioSource>();
        s->set_clip(std::move(clip));
        return s;
    }
    // Host real time moves on by a frame of dt.
    void run(float dt) { world.frame(dt); }

    zel::World world;
};

TEST(AudioClip, KnowsItsLengthAndReadsItsSamples) {
    auto silent = AudioClip::silent(1.25);
    EXPECT_DOUBLE_EQ(silent->length(), 1.25);
    EXPECT_FALSE(silent->has_samples());
    EXPECT_EQ(silent->sample(0, 0), 0.0f);
    EXPECT_DOUBLE_EQ(AudioClip::silent(-3)->length(), 0.0);

    auto mono = AudioClip::from_samples(std::vector<float>(22050, 0.5f), 1, 44100);
    ASSERT_NE(mono, nullptr);
    EXPECT_DOUBLE_EQ(mono->length(), 0.5);
    EXPECT_EQ(mono->frames(), 22050u);
    EXPECT_EQ(mono->sample(10, 1), 0.5f) << "a mono clip answers for both channels";
    EXPECT_EQ(mono->sample(22050, 0), 0.0f) << "past the end reads silence";

    // Samples are interleaved, so four floats in two channels are two frames, and frame 1 holds
    // the pair 0.2, -0.2.
    auto stereo = AudioClip::from_samples({0.1f, -0.1f, 0.2f, -0.2f}, 2, 8000);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->frames(), 2u);
    EXPECT_EQ(stereo->sample(1, 0), 0.2f);
    EXPECT_EQ(stereo->sample(1, 1), -0.2f);
    EXPECT_DOUBLE_EQ(stereo->length(), 2.0 / 8000);
}

TEST(AudioClip, RefusesSampleDataItCannotPlay) {
    // Captures the errors so they can be counted: three channels, a rate of zero, and three
    // samples that cannot fill whole stereo frames each give one.
    zel::log::Capture log;
    EXPECT_EQ(AudioClip::from_samples({0, 0, 0}, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::from_samples({0, 0}, 1, 0), nullptr);
    EXPECT_EQ(AudioClip::from_samples({0, 0, 0}, 2, 44100), nullptr);
    EXPECT_EQ(log.count(zel::log::Level::Error), 3);
}

TEST_F(Output, ASourcePlaysForItsClipsLengthOnTheHostClock) {
    struct Case {
        const char* name;
        double length;
        bool loop;
        float pitch;
        float delay;
        std::vector<float> frames;  // frame times run after play
        bool playing;
        double time;  // seconds into the clip at the end
    };
    // A finished source reports time 0, not the clip's length. Sixteen frames of 1/60 s make 0.267
    // s, past a 0.25 s clip, while fourteen make 0.233 s and leave it playing. Pitch scales the
    // position, so 1.5 s at half pitch reads 0.75, and a delay is taken off first, so 2.5 s with a
    // 2 s delay reads 0.5.
    const std::vector<Case> cases = {
        {"still inside the clip", 1.0, false, 1, 0, {0.25f, 0.25f}, true, 0.5},
        {"exactly at the end", 1.0, false, 1, 0, {0.5f, 0.5f}, false, 0},
        {"past the end in 1/60 s frames", 0.25, false, 1, 0, std::vector<float>(16, 1 / 60.0f), false, 0},
        {"one frame short of the end", 0.25, false, 1, 0, std::vector<float>(14, 1 / 60.0f), true, 14 / 60.0},
        {"a loop goes round", 1.0, true, 1, 0, {0.75f, 0.75f}, true, 0.5},
        {"double pitch ends in half the time", 1.0, false, 2, 0, {0.5f}, false, 0},
        {"half pitch lasts twice as long", 1.0, false, 0.5f, 0, {1.5f}, true, 0.75},
        {"a delayed start counts as playing", 1.0, false, 1, 2, {1.5f}, true, 0},
        {"the delay comes before the clip", 1.0, false, 1, 2, {2.5f}, true, 0.5},
        {"an empty clip never plays", 0.0, true, 1, 0, {0.01f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* s = source(AudioClip::silent(c.length));
        s->set_loop(c.loop);
        s->set_pitch(c.pitch);
        if (c.delay > 0)
            s->play_delayed(c.delay);
        else
            s->play();
        for (float dt : c.frames) run(dt);
        EXPECT_EQ(s->is_playing(), c.playing);
        EXPECT_NEAR(s->time(), c.time, 1e-6);
        zel::destroy(s->game_object());
    }
}

TEST_F(Output, StoppingDisablingReplacingTheClipOrDestroyingEndsPlayback) {
    // One clip shared by the sources, so that the loop at the end can pick out their voices by
    // pointer. The replacement clip has the same length, so only the swap itself can end playback.
    auto clip = AudioClip::silent(10);
    std::vector<std::function<void(AudioSource*)>> enders = {
        [](AudioSource* s) { s->stop(); },
        [](AudioSource* s) { s->set_enabled(false); },
        [](AudioSource* s) { s->game_object()->set_active(false); },
        [](AudioSource* s) { s->set_clip(AudioClip::silent(10)); },
    };
    for (size_t i = 0; i < enders.size(); ++i) {
        SCOPED_TRACE(i);
        AudioSource* s = source(clip);
        s->play();
        ASSERT_TRUE(s->is_playing());
        enders[i](s);
        EXPECT_FALSE(s->is_playing());
    }
    AudioSource* s = source(clip);
    s->play();
    zel::destroy(s->game_object());
    run(0.02f);
    // The destroyed source can no longer be asked, so the output's own voice list shows whether
    // its voice went too.
    for (const auto& v : zel::audio_output().voices())
        EXPECT_NE(v.clip, clip) << "every voice above has been stopped";
}

TEST_F(Output, NothingPlaysWithoutAClipOrOnADisabledSource) {
    AudioSource* none = source(nullptr);
    none->play();
    EXPECT_FALSE(none->is_playing());

    zel::log::Capture log;
    AudioSource* off = source(AudioClip::silent(1));
    off->set_enabled(false);
    off->play();
    EXPECT_FALSE(off->is_playing());
    EXPECT_TRUE(log.contains("disabled"));
}

TEST_F(Output, LevelsAreClampedAndChangesReachThePlayingVoice) {
    AudioSource* s = source(AudioClip::silent(5));
    s->set_volume(5.0f);
    EXPECT_EQ(s->volume(), 1.0f);
    s->play();
    s->set_volume(-1);
    EXPECT_EQ(s->volume(), 0.0f);
    // The volume was set below the range after play(), so a 0 in the voice shows that the clamped
    // value was passed on, not the raw -1.
    auto voices = zel::audio_output().voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].settings.volume, 0.0f);
    EXPECT_TRUE(voices[0].started);
    EXPECT_EQ(voices[0].clip, s->clip());

    // Turning the loop off halfway round keeps the position and ends at the
    // end of the current pass.
    s->set_loop(true);
    // 7 s into a 5 s loop is one pass and 2 s. With the loop off, 2.5 s more gives 4.5, still
    // inside the pass, and the last 0.5 s lands on its end.
    run(7);
    EXPECT_NEAR(s->time(), 2.0, 1e-6);
    s->set_loop(false);
    run(2.5f);
    EXPECT_TRUE(s->is_playing());
    run(0.5f);
    EXPECT_FALSE(s->is_playing());
}

TEST_F(Output, ANewWorldsClockDoesNotRewindPlayingSounds) {
    AudioSource* s = source(AudioClip::silent(1));
    s->play();
    run(0.75f);
    EXPECT_NEAR(s->time(), 0.75, 1e-6);
    {
        zel::World next;  // its real clock starts again at 0
        EXPECT_TRUE(s->is_playing());
        EXPECT_NEAR(s->time(), 0.75, 1e-6);
        // 0.75 s plus 0.3 s passes the end of the 1 s clip, so the new world's frames carry the
        // same playback on.
        next.frame(0.3f);
        EXPECT_FALSE(s->is_playing());
    }
}

TEST_F(Output, AReplacedOutputForgetsTheVoicesOfTheOldOne) {
    AudioSource* s = source(AudioClip::silent(3));
    s->play();
    auto previous = zel::set_audio_output(std::make_unique<zel::SilentAudioOutput>());
    EXPECT_FALSE(s->is_playing());
    s->play();
    EXPECT_TRUE(s->is_playing());
    // The source now holds a voice of the silent output, so it does not count as playing although
    // its first voice is still in the restored one.
    zel::set_audio_output(std::move(previous));
    EXPECT_FALSE(s->is_playing());
    // The first voice was left behind in the restored output; end it so no
    // other test hears it.
    for (const auto& v : zel::audio_output().voices())
        if (v.clip == s->clip()) zel::audio_output().stop(v.id);
}

TEST_F(Output, TheSilentOutputMixesSilence) {
    AudioSource* s = source(AudioClip::from_samples(std::vector<float>(4800, 0.9f), 1, 48000));
    s->play();
    // Filled with 1 so that a mix which wrote nothing would fail.
    std::vector<float> buffer(256 * 2, 1.0f);
    zel::audio_output().mix(buffer.data(), 256, 2, 48000);
    for (float v : buffer) ASSERT_EQ(v, 0.0f);
}

TEST_F(Output, TheFirstActiveListenerIsFound) {
    EXPECT_EQ(zel::AudioListener::find(world), nullptr);
    auto* hidden = zel::GameObject::create("hidden")->add_component<zel::AudioListener>();
    hidden->game_object()->set_active(false);
    EXPECT_EQ(zel::AudioListener::find(world), nullptr);
    auto* cam = zel::GameObject::create("camera");
    // The listener is on a child, so the search must go below the top-level objects.
    auto* ear = zel::GameObject::create("ear", &cam->transform())->add_component<zel::AudioListener>();
    EXPECT_EQ(zel::AudioListener::find(world), ear);
}

}  // namespace
