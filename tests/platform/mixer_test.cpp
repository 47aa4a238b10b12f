/*
 * Checks the samples a Mixer writes, then the MixerAudioOutput that puts a Mixer behind the
 * AudioSource calls. A test typically starts voices with play(), renders a known number of frames
 * and compares levels or counts non-zero frames, so times come out as frame numbers and no sound
 * device is needed. Changes made between renders are taken up by the next one; one test makes them
 * while another thread renders. In the last group two clocks run side by side: World::frame
 * decides whether a source counts as playing, and mix() how far its sound has got.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio_output.h"
#include "platform/mixer.h"
#include "platform/world.h"

using zel::AudioClip;
using zel::Mixer;
using zel::VoiceSettings;

namespace {

// The default for clips and device alike, so that at pitch 1 one clip frame is one output frame;
// 10 ms are 480 frames.
constexpr int kRate = 48000;

// With a constant signal each output sample is the value times the gain, so a gain can be read off
// a single frame.
std::shared_ptr<const AudioClip> constant(float value, size_t frames, int rate = kRate) {
    return AudioClip::from_samples(std::vector<float>(frames, value), 1, rate);
}

// A sample tells which frame it came from: in a ramp of 100, 0.25 is frame 50. Frame 0 is silent,
// so sounding_frames() does not count it.
std::shared_ptr<const AudioClip> ramp(size_t frames, int rate = kRate) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    return AudioClip::from_samples(std::move(s), 1, rate);
}

std::shared_ptr<const AudioClip> sine(double hz, double seconds, int rate, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip::from_samples(std::move(s), 1, rate);
}

// Renders in small blocks, as a device does, so that every case also runs
// across block boundaries.
std::vector<float> render(Mixer& m, size_t frames, int channels = 2, int rate = kRate, size_t block = 200) {
    // Starts at 7, far outside the sample range, so a frame the mixer failed to write cannot pass
    // for silence.
    std::vector<float> out(frames * static_cast<size_t>(channels), 7.0f);
    for (size_t at = 0; at < frames; at += block)
        m.render(out.data() + at * static_cast<size_t>(channels), std::min(block, frames - at), channels, rate);
    return out;
}

// Left channel of frame i of an interleaved stereo buffer.
float left(const std::vector<float>& out, size_t i) { return out[2 * i]; }

// Looks at the left channel alone and compares with exactly 0, so a leftover of a fade, however
// faint, still counts as sound.
size_t sounding_frames(const std::vector<float>& stereo) {
    size_t n = 0;
    for (size_t i = 0; i < stereo.size() / 2; ++i) n += stereo[2 * i] != 0.0f;
    return n;
}

TEST(Mixer, LevelsAreClampedToZeroToOne) {
    // Volume and master are clamped separately and then multiplied: volume 0.5 with master 4 gives
    // 0.5 * 1, not 1. A NaN volume counts as 0.
    const struct {
        float volume;
        float master;
        float expected;  // gain applied to a 0.5 signal
    } cases[] = {
        {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f}, {2.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f}, {1.0f, 0.25f, 0.25f}, {0.5f, 4.0f, 0.5f},
        {1.0f, -3.0f, 0.0f}, {0.8f, 0.5f, 0.4f},
    };
    for (const auto& c : cases) {
        Mixer m;
        m.set_master_volume(c.master);
        m.play(1, constant(0.5f, kRate), {c.volume, 1, false});
        const auto out = render(m, 4800);  // the master's ramp settles well within 100 ms
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", master " << c.master);
        EXPECT_NEAR(left(out, 4799), 0.5f * c.expected, 1e-4f);
        EXPECT_NEAR(out[2 * 4799 + 1], 0.5f * c.expected, 1e-4f);
    }
}

TEST(Mixer, AVoiceStartsAtItsLevelAndLevelChangesGlideInsteadOfJumping) {
    Mixer m;
    m.play(1, constant(0.5f, kRate), {0.8f, 1, false});
    auto out = render(m, 100);
    EXPECT_FLOAT_EQ(left(out, 0), 0.4f) << "no fade-in softens the first sample";

    m.set_volume(1, 0.2f);
    out = render(m, 2400);
    EXPECT_GT(left(out, 0), 0.35f) << "the first frame after the change is close to the old level";
    // Going from volume 0.8 to 0.2 takes the signal from 0.4 down to 0.1, and it may not rise on
    // the way; the small allowance is for rounding.
    for (size_t i = 1; i < 2400; ++i) ASSERT_LE(left(out, i), left(out, i - 1) + 1e-7f) << "frame " << i;
    EXPECT_NEAR(left(out, 2399), 0.1f, 1e-4f);
}

TEST(Mixer, OneShotEndsAtItsLastFrameAndALoopRepeatsSeamlessly) {
    Mixer once;
    once.play(1, ramp(100), {1, 1, false});
    auto out = render(once, 300);
    EXPECT_EQ(sounding_frames(out), 99u) << "the first frame of the ramp is 0";
    EXPECT_EQ(left(out, 100), 0.0f);
    EXPECT_EQ(once.voice_count(), 0u);

    Mixer looping;
    looping.play(1, ramp(100), {1, 1, true});
    out = render(looping, 1000);
    // A 100-frame loop must equal itself 100 frames later, at the seam as well as at block edges.
    for (size_t i = 0; i + 100 < 1000; ++i) ASSERT_FLOAT_EQ(left(out, i + 100), left(out, i)) << "frame " << i;
    EXPECT_EQ(looping.voice_count(), 1u);

    // A loop switched off plays on to the end of the pass it is in.
    render(looping, 30);
    // 1030 frames in is frame 30 of a pass, which leaves 70 to play.
    looping.set_loop(1, false);
    out = render(looping, 200);
    EXPECT_EQ(sounding_frames(out), 70u);
    EXPECT_EQ(looping.voice_count(), 0u);
}

TEST(Mixer, ResampledLoopInterpolatesAcrossItsSeam) {
    // Two source frames per output frame off: at half speed the frame
    // halfway between the clip's last frame and its first is their mean.
    Mixer m;
    // At half the device's rate output frame i sits at clip frame i / 2: 6 is the last sample, 7
    // lies between 0.6 and the first sample's 0, and 8 is that first sample again.
    auto clip = AudioClip::from_samples({0.0f, 0.2f, 0.4f, 0.6f}, 1, kRate / 2);
    m.play(1, clip, {1, 1, true});
    const auto out = render(m, 16);
    EXPECT_NEAR(left(out, 6), 0.6f, 1e-6f);
    EXPECT_NEAR(left(out, 7), 0.3f, 1e-6f);
    EXPECT_NEAR(left(out, 8), 0.0f, 1e-6f);
    EXPECT_NEAR(left(out, 1), 0.1f, 1e-6f);
}

// A stream whose frame i reads i / 10000 (both channels, under the limiter), counted on across
// every time round, with the readers it has opened.
struct Counting {
    struct Reader : zel::AudioStream {
        // Counts the readers alive: up here, down in the destructor, so a test can see when the
        // mixer frees them.
        explicit Reader(std::shared_ptr<std::atomic<int>> o) : opened(std::move(o)) { ++*opened; }
        ~Reader() override { --*opened; }
        void read(float* out, size_t frames) override {
            // next runs on past the clip's length when a loop comes round, so a frame skipped,
            // repeated or read out of order shows up as a wrong value.
            for (size_t k = 0; k < frames; ++k, ++next) out[2 * k] = out[2 * k + 1] = static_cast<float>(next) / 10000;
        }
        std::shared_ptr<std::atomic<int>> opened;
        size_t next = 0;
    };
    std::shared_ptr<std::atomic<int>> open_now = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<const AudioClip> clip(size_t frames, int rate = kRate) {
        // The factory captures the counter's pointer, not the Counting, so a reader made from it
        // never depends on this object's lifetime.
        return AudioClip::streamed(frames, 2, rate, [o = open_now] { return std::make_unique<Reader>(o); });
    }
};

TEST(Mixer, StreamedClipPlaysItsReaderInOrderThroughEveryTimeRound) {
    Counting counting;
    Mixer m;
    // Longer than a reader's window, so that refills are crossed too.
    m.play(1, counting.clip(3000), {1, 1, true});
    EXPECT_EQ(*counting.open_now, 1) << "opened at play, on the calling thread";
    auto out = render(m, 7000);
    for (size_t i = 0; i < 7000; ++i) ASSERT_FLOAT_EQ(left(out, i), static_cast<float>(i) / 10000) << "frame " << i;

    // A one-shot ends at its last frame; a second voice reads from the start.
    m.stop_all();
    // Gives the stopped loop time to fade out, so that it does not mix into the two voices that
    // follow.
    render(m, 2000);
    m.play(2, counting.clip(300), {1, 1, false});
    m.play(3, counting.clip(300), {1, 1, false});
    out = render(m, 400);
    // Both voices are at their own frame 299, worth 0.0299. Drawing on one shared reader would
    // give them different frames and another sum.
    EXPECT_FLOAT_EQ(left(out, 299), 2 * 0.0299f) << "each voice has a reader of its own";
    EXPECT_EQ(left(out, 300), 0.0f);
    EXPECT_EQ(m.voice_count(), 0u);
    // Ended voices' readers are handed back at the next render and freed by
    // the next change from the main thread.
    render(m, 10);
    m.play(4, constant(0.0f, 10), {});
    EXPECT_EQ(*counting.open_now, 0);
}

TEST(Mixer, ResampledStreamInterpolatesBetweenItsFrames) {
    Counting counting;
    Mixer m;
    // 5000 frames at half speed last 10000 output frames, so the 6000 rendered stay within the
    // first pass.
    m.play(1, counting.clip(5000, kRate / 2), {1, 1, true});
    const auto out = render(m, 6000);
    // Half speed: output frame i sits at stream frame i / 2.
    for (size_t i : {1u, 7u, 4095u, 4097u, 5999u})
        EXPECT_NEAR(left(out, i), static_cast<float>(i) / 20000, 1e-6f) << "frame " << i;
}

TEST(Mixer, StopFadesOutWithinMillisecondsWithoutAClick) {
    Mixer m;
    m.play(1, constant(0.5f, kRate), {1, 1, true});
    render(m, 1000);
    m.stop(1);
    const auto out = render(m, 2400);
    EXPECT_GT(left(out, 0), 0.45f);
    // The fade may take up to 20 ms, which is 960 frames; from there on the samples must be
    // exactly 0, not merely faint.
    const size_t silent_from = static_cast<size_t>(0.02 * kRate);
    for (size_t i = silent_from; i < 2400; ++i) ASSERT_EQ(left(out, i), 0.0f) << "frame " << i;
    EXPECT_EQ(m.voice_count(), 0u);

    m.stop(1);  // already gone: nothing happens
    m.stop(99);
    EXPECT_EQ(sounding_frames(render(m, 100)), 0u);
}

TEST(Mixer, ChangesBeforeAVoiceIsFirstHeardApplyAtOnce) {
    // The loading screen's silent preload: start, level 0 and stop, all
    // before the device mixes again. Not even the fade may be heard.
    Mixer preload;
    preload.play(1, constant(0.5f, kRate), {1, 1, true});
    preload.set_volume(1, 0);
    preload.stop(1);
    EXPECT_EQ(sounding_frames(render(preload, 2400)), 0u);
    EXPECT_EQ(preload.voice_count(), 0u);

    Mixer quieter;
    quieter.play(1, constant(0.5f, kRate), {1, 1, true});
    quieter.set_volume(1, 0.5f);
    // One frame is enough to tell: 0.5 * 0.5 is 0.25 at once, where a glide from the old level
    // would still be near 0.5.
    EXPECT_FLOAT_EQ(left(render(quieter, 1), 0), 0.25f);
}

TEST(Mixer, DelayedVoiceStartsOnTimeAcrossBlocksAndCanBeStoppedWhileWaiting) {
    Mixer m;
    // 0.01 s is 480 frames. Rendered in blocks of 64, that falls in the middle of the block from
    // 448 to 511, so the voice has to start partway through it and sounds for 1000 - 480 = 520
    // frames.
    m.play(1, constant(0.5f, kRate), {1, 1, false}, 0.01);
    auto out = render(m, 1000, 2, kRate, 64);
    EXPECT_EQ(left(out, 479), 0.0f);
    EXPECT_FLOAT_EQ(left(out, 480), 0.5f);
    EXPECT_EQ(sounding_frames(out), 520u);

    Mixer cancelled;
    cancelled.play(1, constant(0.5f, kRate), {1, 1, false}, 0.01);
    // Only 200 of the 480 waiting frames pass, so the stop meets a voice that has not sounded yet.
    render(cancelled, 200);
    EXPECT_EQ(cancelled.voice_count(), 1u) << "a waiting voice counts";
    cancelled.stop(1);
    EXPECT_EQ(sounding_frames(render(cancelled, 1000)), 0u);
    EXPECT_EQ(cancelled.voice_count(), 0u);
}

TEST(Mixer, SeveralVoicesSumAndEachKeepsItsOwnSettings) {
    Mixer m;
    auto stereo = AudioClip::from_samples({0.3f, -0.1f, 0.3f, -0.1f, 0.3f, -0.1f, 0.3f, -0.1f}, 2, kRate);
    m.play(1, constant(0.2f, kRate), {1, 1, true});
    m.play(2, stereo, {0.5f, 1, true});
    m.play(3, constant(0.4f, 10), {1, 1, false});
    m.play(3, constant(0.9f, kRate), {1, 1, true});  // an id in use plays nothing more
    auto out = render(m, 5);
    // The stereo clip at volume 0.5 adds 0.15 on the left and -0.05 on the right. Had the second
    // play() with id 3 been accepted, its 0.9 would show up here.
    EXPECT_FLOAT_EQ(out[0], 0.2f + 0.15f + 0.4f);
    EXPECT_FLOAT_EQ(out[1], 0.2f - 0.05f + 0.4f);
    EXPECT_EQ(m.voice_count(), 3u);

    out = render(m, 200);
    EXPECT_FLOAT_EQ(left(out, 199), 0.35f) << "the short one has ended, the loops go on";
    EXPECT_EQ(m.voice_count(), 2u);
}

TEST(Mixer, ChannelsMapOntoTheDevice) {
    auto stereo = AudioClip::from_samples({0.4f, -0.2f, 0.4f, -0.2f}, 2, kRate);
    Mixer to_mono;
    to_mono.play(1, stereo, {1, 1, true});
    // A mono device gets the mean of both channels: (0.4 - 0.2) / 2 = 0.1.
    EXPECT_FLOAT_EQ(render(to_mono, 4, 1)[2], 0.1f);

    Mixer to_quad;
    to_quad.play(1, stereo, {1, 1, true});
    const auto quad = render(to_quad, 4, 4);
    // Index 4 is where the second frame of four channels starts: left and right go to the first
    // two channels and the rest stay silent.
    EXPECT_FLOAT_EQ(quad[4], 0.4f);
    EXPECT_FLOAT_EQ(quad[5], -0.2f);
    EXPECT_EQ(quad[6], 0.0f);
    EXPECT_EQ(quad[7], 0.0f);

    Mixer mono_clip;
    mono_clip.play(1, constant(0.3f, 10), {1, 1, true});
    const auto both = render(mono_clip, 4);
    EXPECT_FLOAT_EQ(both[2], 0.3f);
    EXPECT_FLOAT_EQ(both[3], 0.3f);
}

TEST(Mixer, PitchAndClipRateSetHowLongAClipLasts) {
    const struct {
        int clip_rate;
        float pitch;
        int device_rate;
    } cases[] = {
        {48000, 1.0f, 48000}, {24000, 1.0f, 48000}, {48000, 2.0f, 48000}, {44100, 1.5f, 48000},
        {22050, 0.5f, 44100}, {48000, 3.0f, 44100}, {48000, 7.0f, 48000},  // pitch is clamped to 3
    };
    for (const auto& c : cases) {
        Mixer m;
        m.play(1, constant(0.5f, 1000, c.clip_rate), {1, c.pitch, false});
        const auto out = render(m, 9000, 2, c.device_rate);
        // Clip frames used up per output frame. A 44100 Hz clip at pitch 1.5 on a 48000 Hz device
        // moves 1.378 a frame, so 1000 frames last 726. The slowest case moves 0.25 and lasts
        // 4000, well inside the 9000 rendered.
        const double step = std::min(c.pitch, 3.0f) * c.clip_rate / static_cast<double>(c.device_rate);
        SCOPED_TRACE(testing::Message() << c.clip_rate << " Hz clip at pitch " << c.pitch << " on " << c.device_rate);
        EXPECT_NEAR(static_cast<double>(sounding_frames(out)), std::ceil(1000 / step), 1.0);
        EXPECT_EQ(m.voice_count(), 0u);
    }
}

TEST(Mixer, ResamplingKeepsPitchRight) {
    // A 1 kHz tone recorded at 44.1 kHz, played an octave up on a 48 kHz
    // device, crosses zero 4000 times a second.
    Mixer m;
    // The 2 s clip at double pitch lasts 1 s, just the second that is rendered.
    m.play(1, sine(1000, 2.0, 44100), {1, 2, false});
    const auto out = render(m, kRate);
    int crossings = 0;
    for (size_t i = 1; i < kRate; ++i) crossings += (left(out, i - 1) < 0) != (left(out, i) < 0);
    EXPECT_NEAR(crossings, 4000, 2);
}

TEST(Mixer, PitchZeroHoldsTheVoiceSilentInPlace) {
    Mixer m;
    m.play(1, ramp(100), {1, 1, false});
    render(m, 50);
    m.set_pitch(1, 0);
    // The position stands still, so without this rule the one sample under it would go out as a
    // constant level.
    EXPECT_EQ(sounding_frames(render(m, 1000)), 0u);
    EXPECT_EQ(m.voice_count(), 1u);
    m.set_pitch(1, 1);
    const auto out = render(m, 100);
    EXPECT_FLOAT_EQ(left(out, 0), 0.25f) << "it goes on from frame 50";
    EXPECT_EQ(sounding_frames(out), 50u);
}

TEST(Mixer, LimiterKeepsTheSumInsideTheCeilingAndLetsGoAfterwards) {
    Mixer m;
    for (zel::VoiceId id = 1; id <= 8; ++id) {
        std::vector<float> square(480);
        // Each voice holds a level for a different number of frames, 41 to 48, so they drift in
        // and out of step. At the start all eight are at -1 together, a sum of -8 for the limiter
        // to hold down.
        for (size_t i = 0; i < square.size(); ++i) square[i] = (i / (40 + id)) % 2 ? 1.0f : -1.0f;
        m.play(id, AudioClip::from_samples(std::move(square), 1, kRate), {1, 1, true});
    }
    auto out = render(m, kRate / 2);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, Mixer::kCeiling + 1e-6f);
    EXPECT_GT(peak, 0.9f) << "limited, not muted";

    m.stop_all();
    m.play(100, constant(0.1f, 3 * kRate), {1, 1, false});
    out = render(m, 3 * kRate / 2);
    // Compared exactly, so the limiter's gain has to come back to 1 itself and not just close to
    // it.
    EXPECT_EQ(left(out, 3 * kRate / 2 - 1), 0.1f) << "a quiet voice passes untouched once the limiter has recovered";
}

TEST(Mixer, BadSamplesNeverReachTheDevice) {
    // The clip loops for 400 frames, so any state spoiled by the first bad sample would also show
    // in the frames after it.
    Mixer m;
    m.play(1, AudioClip::from_samples({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                       0.5f, -std::numeric_limits<float>::infinity()},
                                      1, kRate),
           {1, 1, true});
    for (float s : render(m, 400)) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
}

TEST(Mixer, ClipWithoutSamplesIsSilenceForItsLength) {
    Mixer m;
    // 0.05 s is 2400 frames: after 2000 the voice is still there, and 500 more take it past its
    // end.
    m.play(1, AudioClip::silent(0.05), {1, 1, false});
    EXPECT_EQ(sounding_frames(render(m, 2000)), 0u);
    EXPECT_EQ(m.voice_count(), 1u);
    render(m, 500);
    EXPECT_EQ(m.voice_count(), 0u);

    m.play(2, AudioClip::silent(0), {1, 1, true});
    render(m, 10);
    EXPECT_EQ(m.voice_count(), 0u) << "an empty loop ends at once instead of spinning";
}

TEST(Mixer, MainThreadChangesWhileTheDeviceRenders) {
    Mixer m;
    std::atomic<bool> done{false};
    std::atomic<bool> out_of_range{false};
    std::thread device([&] {
        std::vector<float> block(2 * 256);
        while (!done) {
            m.render(block.data(), 256, 2, kRate);
            // The test below is written as "not less or equal" because comparisons with NaN are
            // false, so a NaN counts as out of range too.
            for (float s : block)
                if (!(std::fabs(s) <= Mixer::kCeiling + 1e-6f)) out_of_range = true;
        }
    });
    auto clip = sine(440, 0.05, kRate, 0.9f);
    for (zel::VoiceId id = 1; id <= 3000; ++id) {
        m.play(id, clip, {1, 1.0f + static_cast<float>(id % 5) * 0.3f, id % 3 == 0});
        m.set_volume(id, 0.5f);
        // Stops trail the starts by ten ids, so voices overlap while changes pour in. A voice may
        // already have ended by then, and stopping it must do no harm.
        if (id > 10) m.stop(id - 10);
    }
    m.stop_all();
    done = true;
    // The device thread has to be finished before this one renders, so that render() is not
    // entered from two threads at once.
    device.join();
    // Whatever the device had not taken yet, the next blocks take.
    render(m, 2400);
    EXPECT_EQ(m.voice_count(), 0u);
    EXPECT_FALSE(out_of_range);
}

// ---- MixerAudioOutput: the output the game talks to -------------------------

class MixerOutput : public ::testing::Test {
protected:
    // Keeps a plain pointer before handing the output over. set_audio_output() takes ownership and
    // returns the output it replaced, which the destructor needs to put back.
    MixerOutput() {
        auto out = std::make_unique<zel::MixerAudioOutput>();
        output = out.get();
        previous = zel::set_audio_output(std::move(out));
    }
    // Runs before the members are destroyed, so the mixer output is already replaced, and freed,
    // when the world and its sources go.
    ~MixerOutput() override { zel::set_audio_output(std::move(previous)); }

    // Goes through zel::audio_output() and not the output member, so it also shows that the mixer
    // is the one installed.
    std::vector<float> mix(size_t frames) {
        std::vector<float> out(2 * frames);
        zel::audio_output().mix(out.data(), frames, 2, kRate);
        return out;
    }

    zel::World world;
    zel::MixerAudioOutput* output = nullptr;
    std::unique_ptr<zel::AudioOutput> previous;
};

TEST_F(MixerOutput, SourcesAreHeardAndKeepTheirHostClockBookkeeping) {
    auto* source = zel::GameObject::create("speaker")->add_component<zel::AudioSource>();
    source->set_clip(constant(0.5f, kRate / 10));
    source->set_volume(0.5f);
    source->play();
    EXPECT_FLOAT_EQ(left(mix(10), 0), 0.25f);

    source->set_volume(1.0f);
    EXPECT_NEAR(left(mix(2000), 1999), 0.5f, 1e-4f);

    world.frame(0.05f);
    EXPECT_TRUE(source->is_playing());
    // 0.11 s on the host clock passes the end of the 0.1 s clip, although only 2010 of its 4800
    // frames have been mixed.
    world.frame(0.06f);
    EXPECT_FALSE(source->is_playing()) << "the host clock still decides when a clip is over";

    source->set_loop(true);
    source->play();
    mix(100);
    source->stop();
    // Lets the fade after stop() run out, so that the next mix must be fully silent.
    mix(2000);
    EXPECT_EQ(sounding_frames(mix(100)), 0u);
    EXPECT_EQ(output->mixer().voice_count(), 0u);
}

TEST_F(MixerOutput, LoopingALateVoiceDoesNotLeaveItPlayingForever) {
    // Host time has passed the clip's end while the device has not mixed it
    // all yet; a loop switched on now must not revive it in the mixer.
    const zel::VoiceId id = output->play(constant(0.5f, kRate / 10), {1, 1, false});
    mix(100);
    // Twice the clip's 0.1 s on the host clock, while the mixer has taken only 100 of its 4800
    // frames.
    world.frame(0.2f);
    output->set_loop(id, true);
    // A full second is ten times the clip, so a voice that had been made to loop would still be
    // counted after it.
    mix(kRate);
    EXPECT_EQ(output->mixer().voice_count(), 0u);
}

TEST_F(MixerOutput, MasterVolumeReachesTheMix) {
    output->play(constant(0.5f, kRate), {1, 1, true});
    output->set_master_volume(0.5f);
    EXPECT_FLOAT_EQ(output->master_volume(), 0.5f);
    // Read after 100 ms because a change of master volume glides; 0.5 * 0.5 is the level it
    // settles at.
    EXPECT_NEAR(left(mix(4800), 4799), 0.25f, 1e-4f);
}

}  // namespace
