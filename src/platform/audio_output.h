#pragma once
// Sound in the scene: clips, sources that play them, the listener, and the
// output every source talks to.
//
// Playback follows the host's real clock (Time::unscaled_time), not the wall
// clock, so a headless run knows exactly when each sound ends. The output in
// use is process-wide: a silent one until a host installs a device-backed one
// (set_audio_output). Everything but mix() belongs to the main thread, since
// it reads the host clock. A device mixer takes a voices() snapshot once per
// frame on the main thread and, from the device thread, mix() pulls samples
// for it from the snapshot's clips (AudioClip::sample: mono or stereo float
// at the clip's own rate).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/object.h"
#include "platform/resources.h"

namespace zel {

class World;

// Where a streamed clip's samples come from, one block at a time: the clip's
// frames in order from its first, interleaved at the clip's channel count,
// and after the last the first again, as a looping voice hears it. A mixer
// opens one per voice on the main thread and reads it on the device thread,
// so read() must neither wait nor allocate.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual void read(float* out, size_t frames) = 0;
};

// A clip: its length in seconds and, when it has been synthesised or decoded,
// its samples, held whole or made block by block while a voice plays it
// (streamed). A clip without either plays for its length in silence.
// A deferred clip knows its length at once and makes its samples only when
// an output that sounds plays it (prepare), so a silent run never pays for
// them.
class AudioClip : public Asset {
public:
    // Negative lengths count as 0.
    static std::shared_ptr<AudioClip> silent(double length_seconds);
    // Interleaved float samples in [-1, 1], mono or stereo. Null, with an
    // error line, for another channel count, a rate of 0 or less, or a sample
    // count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> from_samples(std::vector<float> samples, int channels, int sample_rate);
    // frames frames that open() makes as they are played, for music too long
    // to keep whole. Null, with an error line, on the same grounds as
    // from_samples, for no frames or for no open.
    using StreamOpener = std::function<std::unique_ptr<AudioStream>()>;
    static std::shared_ptr<AudioClip> streamed(size_t frames, int channels, int sample_rate, StreamOpener open);
    // make gives the clip with samples (null: it stays silent); length_seconds
    // is what the clip is timed by until then.
    static std::shared_ptr<AudioClip> deferred(double length_seconds, std::function<std::shared_ptr<AudioClip>()> make);

    // Makes a deferred clip's samples; nothing for any other. Main thread
    // only, before a device thread may read the samples.
    void prepare() const;
    bool prepared() const { return !make_; }

    double length() const { return length_; }
    // Samples held whole, which sample() and samples() read.
    bool has_samples() const { return !samples_.empty(); }
    bool streamed() const { return static_cast<bool>(open_); }
    // Held whole or streamed: something to hear.
    bool audible() const { return has_samples() || streamed(); }
    int channels() const { return channels_; }        // 1 or 2; 0 when not audible
    int sample_rate() const { return sample_rate_; }  // 0 when not audible
    size_t frames() const { return frames_; }
    const std::vector<float>& samples() const { return samples_; }
    // One channel of one frame. A mono clip answers the same for both
    // channels; a frame past the end, or a clip without samples held whole,
    // reads 0.
    float sample(size_t frame, int channel) const;
    // A new reader from the first frame; null unless streamed. Main thread.
    std::unique_ptr<AudioStream> open_stream() const { return open_ ? open_() : nullptr; }

private:
    AudioClip() = default;
    mutable std::function<std::shared_ptr<AudioClip>()> make_;
    mutable double length_ = 0;
    mutable int channels_ = 0;
    mutable int sample_rate_ = 0;
    mutable size_t frames_ = 0;
    mutable std::vector<float> samples_;
    mutable StreamOpener open_;
};

// A playing (or delayed) clip inside the output. 0 is no voice. Ids are unique
// across every output of the process, so an id kept from an output that has
// since been replaced simply reads as not playing.
using VoiceId = uint32_t;

struct VoiceSettings {
    float volume = 1;  // level, clamped by the output to [0, 1]
    float pitch = 1;   // playback rate, clamped by the output to [0, 3]
    bool loop = false;
};

// What a mixer needs to know of one voice at one moment.
struct VoiceSnapshot {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double position = 0;  // seconds into the clip
    bool started = false; // false while its start delay runs
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts the clip after delay seconds of host time; a voice waiting out
    // its delay counts as playing. A null clip starts nothing and gives 0.
    virtual VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double delay = 0) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void set_volume(VoiceId id, float volume) = 0;
    virtual void set_pitch(VoiceId id, float pitch) = 0;
    virtual void set_loop(VoiceId id, bool loop) = 0;
    // A one-shot voice stops playing once the host clock has run past its
    // clip's length (scaled by the pitch); a looping one only when stopped.
    [[nodiscard]] virtual bool is_playing(VoiceId id) const = 0;
    [[nodiscard]] virtual double position(VoiceId id) const = 0;
    [[nodiscard]] virtual std::vector<VoiceSnapshot> voices() const = 0;

    // The listener's level over everything, clamped to [0, 1].
    virtual void set_master_volume(float volume) = 0;
    [[nodiscard]] virtual float master_volume() const = 0;

    // Fills frames * channels interleaved floats at sample_rate. Called from
    // the device thread: it must not read the host clock.
    virtual void mix(float* out, size_t frames, int channels, int sample_rate) = 0;

protected:
    static VoiceId next_voice_id();
};

// Keeps every voice's timing on the host clock and produces silence. A device
// backend can derive from it and override mix() alone: the bookkeeping, and
// so every end-of-play rule, stays the same with or without a sound card.
class SilentAudioOutput : public AudioOutput {
public:
    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double delay = 0) override;
    void stop(VoiceId id) override;
    void set_volume(VoiceId id, float volume) override;
    void set_pitch(VoiceId id, float pitch) override;
    void set_loop(VoiceId id, bool loop) override;
    [[nodiscard]] bool is_playing(VoiceId id) const override;
    [[nodiscard]] double position(VoiceId id) const override;
    [[nodiscard]] std::vector<VoiceSnapshot> voices() const override;
    void set_master_volume(float volume) override;
    [[nodiscard]] float master_volume() const override;
    void mix(float* out, size_t frames, int channels, int sample_rate) override;

protected:
    // Seconds of host real time seen by this output. It only moves forward:
    // when the host clock starts again from 0 (a new world), the output
    // carries on from where it was.
    double now() const;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double anchor_time;    // output time from which position advances
        double anchor_position;
    };
    double unwrapped_position(const Voice& v, double t) const;
    bool finished(const Voice& v, double t) const;
    void reanchor(Voice& v, double t) const;
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void prune(double t);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    mutable double clock_ = 0;
    mutable double last_host_time_ = 0;
    mutable bool seen_host_ = false;
    float master_volume_ = 1;
};

// The process-wide output; a silent one until a host installs another.
AudioOutput& audio_output();
// Installs output (null restores a silent one) and returns the previous one.
// Voices of the previous output read as not playing from then on.
std::unique_ptr<AudioOutput> set_audio_output(std::unique_ptr<AudioOutput> output);

// Plays a clip on the output on behalf of its scene object. Disabling or
// destroying the source stops it.
class AudioSource : public Component {
public:
    // A new clip stops what the source was playing.
    void set_clip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    bool loop() const { return loop_; }
    void set_loop(bool loop);
    float volume() const { return volume_; }
    void set_volume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);    // clamped to [0, 3]

    // From the start of the clip, cutting off what was playing. Without a
    // clip nothing plays; on a disabled source a warning is logged instead.
    void play();
    void play_delayed(float seconds);
    void stop();
    [[nodiscard]] bool is_playing() const;
    // Seconds into the clip; 0 when not playing.
    [[nodiscard]] double time() const;

    void on_disable() override;
    void on_destroy() override;

private:
    void begin(double delay);

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    VoiceId voice_ = 0;
};

// Where sound is heard from. Marker component: the scene's audio service finds
// it to place its players.
class AudioListener : public Component {
public:
    // The first active and enabled listener in the world, or null.
    static AudioListener* find(const World& world);
};

}  // namespace zel
