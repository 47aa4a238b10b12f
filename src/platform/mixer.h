#pragma once
// Our own software mixer: sums the playing clips into the buffers a sound
// device asks for. It knows no device; audio/sdl_audio.h feeds one with it.
//
// Threads. play/stop/set_* are called from the main thread and only append a
// command to a queue under a mutex; render() runs on the device thread, takes
// the whole queue in one swap under the same mutex and mixes with the lock
// released. So neither side waits for more than a vector swap, and the voice
// state itself is touched by the device thread alone. voice_count() may be
// read from anywhere.
//
// What render() guarantees: levels in [0, 1], pitch in [0, 3] (0 holds the
// voice silent in place), clips resampled from their own rate with linear
// interpolation (a looping clip interpolates across its seam), streamed clips
// read block by block through a reader of the voice's own, mono clips on
// both channels, stereo clips folded for a mono device, level changes and
// stops ramped over a few milliseconds instead of clicking, and a
// peak limiter on the sum so no sample ever leaves [-kCeiling, kCeiling].
// A voice changed before any of it has been mixed takes the change at once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_output.h"

namespace zel {

class Mixer {
public:
    // The loudest sample the limiter lets out; everything quieter passes
    // untouched once the limiter has recovered.
    static constexpr float kCeiling = 0.95f;
    // Time constants of the level ramps and of the limiter's recovery.
    static constexpr double kRampSeconds = 0.002;
    static constexpr double kLimiterReleaseSeconds = 0.08;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts clip after delay seconds of device time. A null clip, or an id
    // already in use, plays nothing. Clips without samples sound like silence
    // for their length.
    void play(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double delay = 0);
    // Fades the voice out over a few milliseconds and drops it.
    void stop(VoiceId id);
    void stop_all();
    void set_volume(VoiceId id, float volume);
    void set_pitch(VoiceId id, float pitch);
    // Turning a loop off lets the clip play on to its end from where it is.
    void set_loop(VoiceId id, bool loop);
    void set_master_volume(float volume);

    // Fills frames * channels interleaved floats at sample_rate; channels
    // past the second stay silent. Device thread.
    void render(float* out, size_t frames, int channels, int sample_rate);

    // Voices still sounding, fading out or waiting out a delay after the
    // last render.
    [[nodiscard]] size_t voice_count() const { return voice_count_.load(std::memory_order_relaxed); }

private:
    enum class Op { Play, Stop, StopAll, Volume, Pitch, Loop, Master };
    struct StreamFeed;
    struct Command {
        explicit Command(Op o, VoiceId v = 0, float x = 0) : op(o), id(v), value(x) {}
        Op op;
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<StreamFeed> feed;
        VoiceSettings settings;
        double delay = 0;
        float value = 0;
    };
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        float volume;  // target level
        float gain;    // level reached by the ramp
        float pitch;
        bool loop;
        bool stopping = false;
        // Not a frame of it heard yet: level changes apply at once and a
        // stop drops it, so starting, silencing and stopping a sound in one
        // frame (a silent preload) makes no blip.
        bool fresh = true;
        double delay;     // seconds still to wait
        double position;  // in frames of the clip
        // A streamed clip's reader, and how many times the voice has come
        // round its loop: the reader's frames run on across the seam.
        std::shared_ptr<StreamFeed> feed;
        uint64_t cycles = 0;
    };

    void push(Command c);
    void apply(Command& c);
    Voice* find(VoiceId id);
    // Adds the voice into the stereo bus; false once it has ended.
    bool mix_voice(Voice& v, size_t frames, int sample_rate, float ramp);
    template <class Frames>
    bool mix_frames(Voice& v, Frames& from, size_t start, size_t frames, double step, float ramp);
    void finish(float* out, size_t frames, int channels, int sample_rate);

    std::mutex mutex_;
    std::vector<Command> pending_;                           // guarded by mutex_
    // What the device thread lets go of (clips, stream readers) is freed
    // on the main thread.
    using Retired = std::shared_ptr<const void>;
    std::vector<Retired> graveyard_;  // guarded by mutex_
    std::vector<Retired> spare_;      // main thread only

    // Device thread only.
    std::vector<Command> applying_;
    std::vector<Voice> voices_;
    // Clips and readers the device thread has let go of: handed back under
    // the lock so that freeing them never happens on the device thread.
    std::vector<Retired> retired_;
    std::vector<float> bus_;  // stereo frames
    float master_target_ = 1;
    float master_gain_ = 1;
    float limiter_cut_ = 0;  // how far below 1 the limiter holds the gain

    std::atomic<size_t> voice_count_{0};
};

// An audio output that keeps the silent output's bookkeeping on the host
// clock (so every end-of-play rule is the same with or without a device) and
// sends every change on to a Mixer, which mix() renders. A device backend
// derives from it and calls mix() from its callback.
class MixerAudioOutput : public SilentAudioOutput {
public:
    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double delay = 0) override;
    void stop(VoiceId id) override;
    void set_volume(VoiceId id, float volume) override;
    void set_pitch(VoiceId id, float pitch) override;
    void set_loop(VoiceId id, bool loop) override;
    void set_master_volume(float volume) override;
    void mix(float* out, size_t frames, int channels, int sample_rate) override;

    Mixer& mixer() { return mixer_; }

private:
    Mixer mixer_;
};

}  // namespace zel
