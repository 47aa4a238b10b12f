// What sound costs: synthesising each clip on its first load, making the
// streamed music as it plays, and mixing one device block on the audio
// thread with a run's worth of voices.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/sounds/Sounds.h"
#include "platform/mixer.h"

namespace {

using Make = std::shared_ptr<zel::AudioClip> (*)();

void BM_Synthesise(benchmark::State& state, Make make) {
    double seconds = 0;
    for (auto _ : state) {
        auto clip = make();
        seconds = clip->length();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["clip_s"] = seconds;
}
BENCHMARK_CAPTURE(BM_Synthesise, ButtonTAp, sounds::button_tap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, button, sounds::button_press)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, rewarded, sounds::reward_jingle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, LevelComplete, sounds::level_fanfare)->Unit(benchmark::kMillisecond);

// One whole time round of the music read from a fresh stream, as the device
// thread makes it over 27 s of play (the level, worked out once per process,
// is not in it).
void BM_StreamMusicLoop(benchmark::State& state) {
    const auto music = sounds::run_music();
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        auto stream = music->open_stream();
        for (size_t made = 0; made < music->frames(); made += 1024) stream->read(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["clip_s"] = music->length();
}
BENCHMARK(BM_StreamMusicLoop)->Unit(benchmark::kMillisecond);

// One 1024-frame stereo block at 48 kHz (21 ms of sound): the music plus
// range(0) effects, every clip resampled from 44.1 kHz.
void BM_MixBlock(benchmark::State& state) {
    static const auto music = sounds::run_music();
    static const auto tap = sounds::button_tap();
    zel::Mixer mixer;
    mixer.play(1, music, {1, 1, true});
    for (int i = 0; i < state.range(0); ++i) mixer.play(static_cast<zel::VoiceId>(2 + i), tap, {1, 1.0f + 0.01f * i, true});
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        mixer.render(block.data(), 1024, 2, 48000);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.voice_count());
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(4)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
