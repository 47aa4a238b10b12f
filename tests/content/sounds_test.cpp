#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "content/ContentParts.h"
#include "content/sounds/Sounds.h"
#include "engine/AudioController.h"
#include "engine/AudioManager.h"
#include "engine/ResourcesLoad.h"
#include "engine/audio/AudioObject.h"
#include "platform/audio_output.h"
#include "platform/log.h"
#include "platform/mixer.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "engine/base/Singleton.h"
#include "support/fresh_process.h"

namespace {

// The id is also the end of the resource path, after "Audio/". Both limits are inclusive.
struct Expected {
    const char* id;
    double min_seconds, max_seconds;
};

constexpr Expected kSounds[] = {
    {"10114", 16.0, 30.0}, {"ButtonTAp", 0.05, 0.4}, {"button", 0.03, 0.3},
    {"rewarded", 0.4, 1.6}, {"LevelComplete", 1.0, 3.5}, {"GemPickup", 0.1, 0.6},
    {"PointPickup", 0.05, 0.4}, {"NewBest", 0.8, 2.0},
};

struct Stats {
    float peak = 0;
    double rms = 0;
    bool finite = true;
};

// The clip's samples as a voice hears them: those held whole, or rounds
// times round a streamed clip from a reader of its own.
std::vector<float> heard(const zel::AudioClip& clip, size_t rounds = 1) {
    // A clip held whole is returned once, whatever rounds says.
    if (!clip.streamed()) return clip.samples();
    // Sized by the clip's channels, but the loop below counts two floats to a frame, so a streamed
    // clip has to be stereo. The tune's test checks that it is.
    std::vector<float> out(clip.frames() * static_cast<size_t>(clip.channels()) * rounds);
    auto reader = clip.open_stream();
    // Reads at most 4096 frames at a time, the last block being shorter: for 10000 floats it reads
    // 4096 frames and then the remaining 904.
    for (size_t at = 0; at < out.size(); at += 4096 * 2)
        reader->read(out.data() + at, std::min<size_t>(4096, (out.size() - at) / 2));
    return out;
}

Stats measure(const std::vector<float>& samples) {
    Stats s;
    double sum = 0;
    for (float v : samples) {
        // A flag of its own is needed because std::max keeps the old peak when it is compared with
        // a NaN, so the peak alone would not show one.
        if (!std::isfinite(v)) s.finite = false;
        s.peak = std::max(s.peak, std::fabs(v));
        sum += static_cast<double>(v) * v;
    }
    // No samples gives 0 and avoids dividing by zero.
    s.rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return s;
}

// A streamed clip from its second time round on: what a loop sounds like
// once it has come round.
Stats measure(const zel::AudioClip& clip) {
    if (!clip.streamed()) return measure(clip.samples());
    // Both rounds have the same length, so the middle of the buffer is exactly where the second
    // one begins.
    std::vector<float> two = heard(clip, 2);
    return measure(std::vector<float>(two.begin() + static_cast<std::ptrdiff_t>(two.size() / 2), two.end()));
}

// The clips are synthesised once for the whole suite: the music alone takes
// a noticeable fraction of a second.
class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterSoundContent();
        for (const Expected& e : kSounds) {
            auto clip = ResourcesLoad::Load<zel::AudioClip>(std::string("Audio/") + e.id);
            // A clip that fails to load is left out of the maps, and the tests report it by its
            // id.
            if (!clip) continue;
            // Length and state must be noted before prepare(), which makes the samples and so ends
            // the condition that these two maps record.
            timed_length()[e.id] = clip->length();
            loaded_unmade()[e.id] = !clip->prepared() && !clip->has_samples();
            clip->prepare();
            clips()[e.id] = clip;
        }
    }
    static void TearDownTestSuite() { clips().clear(); }

    // Before the samples were made: what a silent run times the clip by.
    static std::map<std::string, double>& timed_length() {
        static std::map<std::string, double> m;
        return m;
    }
    static std::map<std::string, bool>& loaded_unmade() {
        static std::map<std::string, bool> m;
        return m;
    }

    static std::map<std::string, std::shared_ptr<zel::AudioClip>>& clips() {
        static std::map<std::string, std::shared_ptr<zel::AudioClip>> c;
        return c;
    }
    // at() throws for an id that did not load, which fails the test, where the index operator
    // would insert a null pointer to be dereferenced.
    static const zel::AudioClip& clip(const std::string& id) { return *clips().at(id); }
};

TEST_F(Sounds, EachIdLoadsAsARealClipOfItsLength) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.id);
        // For an id that is not in the map this inserts a null pointer, which the next line
        // catches.
        const auto& loaded = clips()[e.id];
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded_unmade()[e.id]) << "loading alone synthesises nothing";
        EXPECT_TRUE(loaded->audible());
        // The tolerance is one sample, about 0.00002 seconds at 48000 a second.
        EXPECT_NEAR(timed_length()[e.id], loaded->length(), 1.0 / loaded->sample_rate())
            << "the length known before the samples is theirs";
        EXPECT_TRUE(loaded->sample_rate() == 44100 || loaded->sample_rate() == 48000) << loaded->sample_rate();
        EXPECT_GE(loaded->length(), e.min_seconds);
        EXPECT_LE(loaded->length(), e.max_seconds);
        EXPECT_EQ(zel::Resources::load<zel::AudioClip>(std::string("Audio/") + e.id), loaded)
            << "built once and shared";
    }
}

TEST_F(Sounds, EachClipIsAudibleAndStaysInsideFullScale) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.id);
        const Stats s = measure(clip(e.id));
        EXPECT_TRUE(s.finite);
        EXPECT_LE(s.peak, 1.0f);
        EXPECT_GE(s.peak, 0.3f) << "levelled, not left faint";
        // The peak alone could come from a single sample. One full-scale sample among 4800 silent
        // ones has an rms of about 0.014 and fails here.
        EXPECT_GT(s.rms, 0.03) << "more than a click in silence";
    }
}

TEST_F(Sounds, MusicSitsBelowTheEffectsItIsHeardWith) {
    const float music = measure(clip("10114")).peak;
    for (const char* effect : {"ButtonTAp", "rewarded", "LevelComplete"}) {
        SCOPED_TRACE(effect);
        EXPECT_LT(music, measure(clip(effect)).peak);
    }
}

TEST_F(Sounds, EffectsStartAndEndWithoutAClick) {
    for (const Expected& e : kSounds) {
        // The music is left out because it is streamed and holds no samples to index; its joint is
        // tested separately.
        if (std::string(e.id) == "10114") continue;
        SCOPED_TRACE(e.id);
        const zel::AudioClip& c = clip(e.id);
        ASSERT_TRUE(c.has_samples());
        for (int ch = 0; ch < c.channels(); ++ch) {
            // Each channel must begin and end within a thousandth of full scale, since a jump from
            // or to silence is heard as a click.
            EXPECT_LT(std::fabs(c.sample(0, ch)), 1e-3f);
            EXPECT_LT(std::fabs(c.sample(c.frames() - 1, ch)), 1e-3f);
        }
    }
}

TEST_F(Sounds, TuneIsWholeBarsMadeAsItPlaysAndItsLoopHasNoSeam) {
    const zel::AudioClip& tune = clip("10114");
    // Four beats to the bar, in seconds: at 120 beats a minute a bar would last 4 * 60 / 120 = 2
    // seconds.
    const double bar = 4 * 60.0 / sounds::kMusicBeatsPerMinute;
    EXPECT_NEAR(tune.length(), bar * sounds::kMusicBars, 1.0 / tune.sample_rate());
    EXPECT_EQ(tune.channels(), 2);
    EXPECT_TRUE(tune.streamed());
    EXPECT_FALSE(tune.has_samples()) << "nothing of the loop is held whole";

    const size_t n = tune.frames();
    // Three rounds: the first is only a run-up, because no tails from an earlier round are in it
    // yet. The second and third are compared, and the joint between them is the seam under test.
    const std::vector<float> heard3 = heard(tune, 3);
    // Samples are interleaved, so frame 5 of the right channel is at index 2 * 5 + 1 = 11.
    auto at = [&](size_t i, int ch) { return static_cast<double>(heard3[2 * i + static_cast<size_t>(ch)]); };
    // Once it has come round, each time round is the one before: the score
    // starts again on the loop's frame, with the same tails carried in.
    double worst = 0;
    for (size_t i = 0; i < n; ++i)
        for (int ch = 0; ch < 2; ++ch) worst = std::max(worst, std::fabs(at(2 * n + i, ch) - at(n + i, ch)));
    EXPECT_LT(worst, 1e-4);

    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch ? "right" : "left");
        // How far a sample usually moves from the one before, and how far
        // the wave usually turns.
        double step_sum = 0, turn_sum = 0;
        // Runs from n + 1 to 2n - 2, so both neighbours stay inside the second round and a bad
        // seam cannot raise the average it is judged by.
        for (size_t i = n + 1; i + 1 < 2 * n; ++i) {
            const double step = at(i, ch) - at(i - 1, ch);
            // The second difference, 0 on a straight line: 0.1, 0.2, 0.3 gives 0, while 0.1, 0.2,
            // 0.1 gives -0.2.
            const double turn = at(i + 1, ch) - 2 * at(i, ch) + at(i - 1, ch);
            step_sum += step * step;
            turn_sum += turn * turn;
        }
        const double typical_step = std::sqrt(step_sum / static_cast<double>(n));
        const double typical_turn = std::sqrt(turn_sum / static_cast<double>(n));
        // Tails cut at the seam, or a reader that started again there,
        // would leave a step here of about the size of a typical one.
        const size_t seam = 2 * n;
        EXPECT_LT(std::fabs(at(seam, ch) - at(seam - 1, ch)), 0.5 * typical_step);
        // This turn is centred on the last frame of the second round and the next on the first
        // frame of the third. They are the two that reach across the joint.
        EXPECT_LT(std::fabs(at(seam, ch) - 2 * at(seam - 1, ch) + at(seam - 2, ch)), 1.5 * typical_turn);
        EXPECT_LT(std::fabs(at(seam + 1, ch) - 2 * at(seam, ch) + at(seam - 1, ch)), 1.5 * typical_turn);
    }
}

TEST_F(Sounds, RegisteringBuildsNothingUntilFirstLoad) {
    const size_t built = zel::Resources::loaded_count();
    RegisterSoundContent();
    // At most and not equal, because registering again lets go of clips that were already built.
    EXPECT_LE(zel::Resources::loaded_count(), built) << "registration itself synthesises nothing";
    for (const Expected& e : kSounds) EXPECT_TRUE(zel::Resources::has(std::string("Audio/") + e.id)) << e.id;
    // Registering again dropped the built clips; the next load builds anew.
    for (const Expected& e : kSounds) {
        // Put back into the shared map and prepared, so tests that run after this one still find
        // usable clips.
        clips()[e.id] = ResourcesLoad::Load<zel::AudioClip>(std::string("Audio/") + e.id);
        if (clips()[e.id]) clips()[e.id]->prepare();
    }
    EXPECT_NE(clips()["button"], nullptr);
}

TEST(SoundClips, SilentOutputTimesADeferredClipWithoutMakingIt) {
    int made = 0;
    // The promised 2.0 seconds differ from the real length of the tap on purpose: the length
    // reported later shows whether the clip has been made.
    auto clip = zel::AudioClip::deferred(2.0, [&made] {
        ++made;
        return sounds::button_tap();
    });
    zel::SilentAudioOutput silent;
    const zel::VoiceId id = silent.play(clip, {});
    EXPECT_TRUE(silent.is_playing(id));
    EXPECT_EQ(made, 0);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0);

    zel::MixerAudioOutput sounding;
    sounding.play(clip, {});
    sounding.play(clip, {});
    EXPECT_EQ(made, 1) << "made once, by the first output that sounds";
    EXPECT_TRUE(clip->has_samples());
    EXPECT_NEAR(clip->length(), sounds::kButtonTapSeconds, 1e-3);

    auto broken = zel::AudioClip::deferred(1.0, [] { return std::shared_ptr<zel::AudioClip>(); });
    zel::log::Capture log;
    sounding.play(broken, {});
    EXPECT_FALSE(broken->has_samples());
    EXPECT_DOUBLE_EQ(broken->length(), 1.0) << "a clip that could not be made stays a timed silence";
}

TEST(SoundBuilders, SameSamplesOnEveryBuild) {
    const auto a = sounds::reward_jingle();
    // The comparison is exact, so the synthesis may not depend on unseeded randomness or on
    // anything left over from the call before.
    const auto b = sounds::reward_jingle();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->samples(), b->samples());
}

// ---- Through the audio service, onto a mixer ---------------------------------

class SoundService : public ::testing::Test {
protected:
    void SetUp() override {
        // Registering again would drop clips already built by other tests.
        if (!zel::Resources::has("Audio/10114")) RegisterSoundContent();
        fresh_process();
        auto out = std::make_unique<zel::MixerAudioOutput>();
        // The plain pointer is taken before ownership moves to the audio service. It is valid
        // until TearDown puts the former output back.
        output = out.get();
        previous = zel::set_audio_output(std::move(out));
    }
    void TearDown() override {
        // Runs while the test's mixer is still installed, before the next line replaces and
        // destroys it.
        fresh_process();
        zel::set_audio_output(std::move(previous));
    }
    // Mixes the next stretch of stereo sound at 48000 frames a second and returns its peak. Each
    // call moves playback on, so 4800 frames use up a tenth of a second.
    float loudest(size_t frames) {
        std::vector<float> buf(2 * frames);
        output->mix(buf.data(), frames, 2, 48000);
        float p = 0;
        for (float v : buf) p = std::max(p, std::fabs(v));
        return p;
    }

    zel::World world;
    zel::MixerAudioOutput* output = nullptr;
    std::unique_ptr<zel::AudioOutput> previous;
};

TEST_F(SoundService, PlayerTemplateIsTheRegisteredOne) {
    EXPECT_TRUE(zel::Resources::has(AudioController::kPlayerTemplatePath));
    zel::GameObject* player = zel::Resources::instantiate(AudioController::kPlayerTemplatePath);
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->get_component<AudioObject>(), nullptr);
    EXPECT_NE(player->get_component<zel::AudioSource>(), nullptr);
}

TEST_F(SoundService, MusicAndEffectsAreHeardAndAMissingIdIsSilence) {
    zel::log::Capture log;
    AudioObject* music = AudioManager::PlayBGM("10114");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    // Past the first kick's attack.
    EXPECT_GT(loudest(4800), 0.1f);

    AudioObject* tap = AudioManager::PlayEffectAudio("ButtonTAp", false, false);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->IsPlaying());
    // Music and tap now sound together, and their sum must stay under the mixer's ceiling. The
    // small extra allows for float rounding.
    EXPECT_LE(loudest(9600), zel::Mixer::kCeiling + 1e-6f);

    AudioManager::StopBGM();
    world.frame(0.3f);
    // The result is dropped on purpose. This plays out one second, longer than the 0.4 the tap may
    // last, so the next check can ask for exact silence.
    loudest(48000);
    EXPECT_EQ(loudest(4800), 0.0f) << "music stopped and the tap over";

    AudioObject* missing = AudioManager::PlayEffectAudio("no-such-sound", false, false);
    // An unknown id still gives an object, one that is not playing, and no error is logged.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsPlaying());
    EXPECT_EQ(loudest(4800), 0.0f);
    EXPECT_EQ(log.count(zel::log::Level::Error), 0);
}

TEST_F(SoundService, MixedMusicIsCentredOnZero) {
    AudioObject* music = AudioManager::PlayBGM("10114");
    ASSERT_NE(music, nullptr);
    // One whole loop of the track, as the output hears it.
    const auto clip = ResourcesLoad::Load<zel::AudioClip>("Audio/10114");
    // Counted at the output's rate and not the clip's own, since the mixer is asked for 48000
    // frames a second.
    const auto frames = static_cast<size_t>(clip->length() * 48000);
    std::vector<float> buf(2 * frames);
    output->mix(buf.data(), frames, 2, 48000);
    double sum[2] = {0, 0};
    double energy = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        // Even indices are the left channel and odd ones the right, so each gets its own mean.
        sum[i % 2] += buf[i];
        energy += static_cast<double>(buf[i]) * buf[i];
    }
    const double rms = std::sqrt(energy / static_cast<double>(buf.size()));
    // Silence would have a mean of zero too, so the level is checked before the means.
    ASSERT_GT(rms, 0.05) << "the music is heard";
    for (int ch = 0; ch < 2; ++ch) EXPECT_NEAR(sum[ch] / static_cast<double>(frames), 0.0, 0.001) << "channel " << ch;
}

}  // namespace

// A page works the music's level out a slice a frame: music made meanwhile
// keeps time in silence, and once the level is known it sounds exactly as
// music whose level was worked out at once. In a child process, since the
// slicing, once begun, holds for the process.
int music_level_in_slices() {
    constexpr size_t n = 4096;
    std::vector<float> want(4 * n), early(4 * n), late(4 * n);
    sounds::run_music()->open_stream()->read(want.data(), 2 * n);
    sounds::measure_run_music_in_slices(0);
    auto clip = sounds::run_music();
    auto before = clip->open_stream();
    before->read(early.data(), n);
    const bool silent = std::all_of(early.begin(), early.begin() + 2 * n, [](float v) { return v == 0; });
    int slices = 1;
    while (!sounds::measure_run_music_in_slices(5000)) ++slices;
    before->read(early.data() + 2 * n, n);  // the same stream, now heard, in time
    clip->open_stream()->read(late.data(), 2 * n);
    const bool heard = std::any_of(want.begin(), want.end(), [](float v) { return v != 0; });
    const bool in_time = std::equal(want.begin() + 2 * n, want.end(), early.begin() + 2 * n);
    if (!silent) return 2;
    if (!heard) return 3;
    if (slices <= 10) return 4;
    if (!in_time) return 5;
    return late == want ? 0 : 6;
}

// A window host works the level out on a thread of its own, and nothing
// waits for it: music opened before it is known keeps time in silence, then
// sounds in time, as if the level had been known at once. (Run on its own,
// the level is not known yet at the first read here unless the thread is
// quicker than the next lines; either way the stream must sound the same.)
TEST(RunMusicLevel, WorkedOutAheadNothingWaitsAndTheMusicSoundsInTime) {
    constexpr size_t n = 4096;
    sounds::prepare_run_music();
    auto before = sounds::run_music()->open_stream();
    std::vector<float> early(4 * n), want(4 * n);
    before->read(early.data(), n);
    sounds::wait_for_run_music();
    before->read(early.data() + 2 * n, n);
    sounds::run_music()->open_stream()->read(want.data(), 2 * n);
    ASSERT_TRUE(std::any_of(want.begin(), want.end(), [](float v) { return v != 0; }));
    const auto half = static_cast<std::ptrdiff_t>(2 * n);
    EXPECT_TRUE(std::all_of(early.begin(), early.begin() + half, [](float v) { return v == 0; }) ||
                std::equal(early.begin(), early.begin() + half, want.begin()))
        << "silent until the level is known, or heard as it will be";
    EXPECT_TRUE(std::equal(early.begin() + half, early.end(), want.begin() + half)) << "in time once known";
}

TEST(RunMusicLevel, WorkedOutInSlicesItIsSilentUntilKnownThenAsIfKnownAtOnce) {
    EXPECT_EXIT(std::exit(music_level_in_slices()), ::testing::ExitedWithCode(0), "");
}
