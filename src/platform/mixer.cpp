#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace zel {
namespace {

// A stopping voice is dropped once its ramp has brought it this low (-60 dB).
constexpr float kSilentGain = 1e-3f;
// Float ramps stall a hair short of their target; closer than this they land
// on it, so a settled level is exact (-100 dB of difference is inaudible).
constexpr float kSnap = 1e-5f;

float glide(float gain, float target, float step) {
    gain += (target - gain) * step;
    return std::fabs(target - gain) < kSnap ? target : gain;
}

float clamp_level(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
float clamp_rate(float p) { return std::isnan(p) ? 1.0f : std::clamp(p, 0.0f, 3.0f); }

// Per-frame step of a one-pole ramp with time constant seconds.
float ramp_step(double seconds, int sample_rate) {
    return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * sample_rate)));
}

// Frames a stream reader makes at a time: enough for a whole device block at
// the highest pitch in a few reads, small enough to cost nothing to hold.
constexpr size_t kFeedFrames = 2048;

}  // namespace

// A streamed voice's window onto its reader: the frames from first on, the
// one before a refill kept so that interpolation runs across it. Voices only
// move forward, so nothing earlier is ever asked for again.
struct Mixer::StreamFeed {
    StreamFeed(std::unique_ptr<AudioStream> s, size_t channels)
        : stream(std::move(s)), ch(channels), buf(kFeedFrames * channels, 0.0f) {}

    // Frame s of the stream (counted across loops); silence for one that
    // has already gone by.
    const float* at(uint64_t s) {
        while (s >= first + count) refill();
        if (s < first) return silence;
        return &buf[static_cast<size_t>(s - first) * ch];
    }
    void refill() {
        size_t kept = 0;
        if (count > 0) {
            std::copy_n(&buf[(count - 1) * ch], ch, buf.begin());
            first += count - 1;
            kept = 1;
        }
        stream->read(&buf[kept * ch], kFeedFrames - kept);
        count = kFeedFrames;
    }

    std::unique_ptr<AudioStream> stream;
    size_t ch;
    std::vector<float> buf;
    uint64_t first = 0;
    size_t count = 0;
    float silence[2] = {0, 0};
};

Mixer::Mixer() {
    // Room for what a game scene plays at once, so the device thread does
    // not allocate in the usual case.
    voices_.reserve(64);
    retired_.reserve(64);
    spare_.reserve(64);
    bus_.resize(2 * 4096);
}

Mixer::~Mixer() = default;

void Mixer::push(Command c) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(c));
        if (!graveyard_.empty()) graveyard_.swap(spare_);
    }
    spare_.clear();
}

void Mixer::play(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double delay) {
    if (!clip || id == 0) return;
    Command c(Op::Play, id);
    // Opened here, on the main thread: the device thread never allocates.
    if (clip->streamed())
        if (auto stream = clip->open_stream())
            c.feed = std::make_shared<StreamFeed>(std::move(stream), static_cast<size_t>(clip->channels()));
    c.clip = std::move(clip);
    c.settings = settings;
    c.delay = delay;
    push(std::move(c));
}

void Mixer::stop(VoiceId id) { push(Command(Op::Stop, id)); }
void Mixer::stop_all() { push(Command(Op::StopAll)); }
void Mixer::set_volume(VoiceId id, float volume) { push(Command(Op::Volume, id, volume)); }
void Mixer::set_pitch(VoiceId id, float pitch) { push(Command(Op::Pitch, id, pitch)); }
void Mixer::set_loop(VoiceId id, bool loop) { push(Command(Op::Loop, id, loop ? 1.0f : 0.0f)); }
void Mixer::set_master_volume(float volume) { push(Command(Op::Master, 0, volume)); }

Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::apply(Command& c) {
    if (c.op == Op::Master) {
        master_target_ = clamp_level(c.value);
        return;
    }
    if (c.op == Op::StopAll) {
        for (Voice& v : voices_) v.stopping = true;
        return;
    }
    if (c.op == Op::Play) {
        if (find(c.id)) return;
        const float level = clamp_level(c.settings.volume);
        const double delay = std::isfinite(c.delay) ? std::max(0.0, c.delay) : 0.0;
        voices_.push_back(Voice{c.id, std::move(c.clip), level, level, clamp_rate(c.settings.pitch), c.settings.loop,
                                false, true, delay, 0.0, std::move(c.feed)});
        return;
    }
    Voice* v = find(c.id);
    if (!v) return;
    switch (c.op) {
        case Op::Stop: v->stopping = true; break;
        case Op::Volume:
            v->volume = clamp_level(c.value);
            if (v->fresh) v->gain = v->volume;
            break;
        case Op::Pitch: v->pitch = clamp_rate(c.value); break;
        case Op::Loop: v->loop = c.value != 0; break;
        default: break;
    }
}

bool Mixer::mix_voice(Voice& v, size_t frames, int sample_rate, float ramp) {
    if (v.stopping && v.fresh) return false;
    size_t start = 0;
    if (v.delay > 0) {
        // Rounded, so a delay cut into many blocks still starts on its frame.
        const double wait = std::round(v.delay * sample_rate);
        if (wait >= static_cast<double>(frames)) {
            v.delay -= static_cast<double>(frames) / sample_rate;
            return true;
        }
        start = static_cast<size_t>(wait);
        v.delay = 0;
    }

    const AudioClip& clip = *v.clip;
    const bool has_samples = clip.has_samples() || v.feed;
    // A clip without samples is timed in seconds as if it were one frame a
    // second, which keeps a single code path for its end and its loop.
    const double length = has_samples ? static_cast<double>(clip.frames()) : clip.length();
    if (length <= 0) return false;
    v.fresh = false;
    const double step = v.pitch * (has_samples ? clip.sample_rate() : 1.0) / sample_rate;
    if (step <= 0) return !v.stopping;

    if (!has_samples) {
        if (v.stopping) return false;
        v.position += step * static_cast<double>(frames - start);
        if (v.position < length) return true;
        if (!v.loop) return false;
        v.position = std::fmod(v.position, length);
        return true;
    }

    const size_t n = clip.frames();
    const size_t ch = static_cast<size_t>(clip.channels());
    if (v.feed) {
        // Frame i of this time round is frame cycles * n + i of the reader;
        // after the last comes the next time round's first, as the reader
        // makes it.
        struct Streamed {
            StreamFeed& feed;
            const Voice& v;
            size_t n;
            const float* at(size_t i) { return feed.at(v.cycles * n + i); }
            const float* after(size_t i) { return feed.at(v.cycles * n + i + 1); }
        } from{*v.feed, v, n};
        return mix_frames(v, from, start, frames, step, ramp);
    }
    struct Held {
        const float* data;
        size_t ch;
        const float* at(size_t i) const { return data + i * ch; }
        const float* after(size_t i) const { return data + (i + 1) * ch; }
    } from{clip.samples().data(), ch};
    return mix_frames(v, from, start, frames, step, ramp);
}

template <class Frames>
bool Mixer::mix_frames(Voice& v, Frames& from, size_t start, size_t frames, double step, float ramp) {
    const AudioClip& clip = *v.clip;
    const size_t n = clip.frames();
    const double length = static_cast<double>(n);
    const size_t right = static_cast<size_t>(clip.channels()) - 1;  // a mono clip reads its one channel twice
    const float target = v.stopping ? 0.0f : v.volume;
    float* bus = bus_.data();
    for (size_t i = start; i < frames; ++i) {
        v.gain = glide(v.gain, target, ramp);
        const size_t i0 = static_cast<size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        float l1 = 0, r1 = 0;
        if (i0 + 1 < n || v.loop) {
            // Asked first: a stream's window then still holds frame i0.
            const float* b = i0 + 1 < n || v.feed ? from.after(i0) : from.at(0);
            l1 = b[0];
            r1 = b[right];
        }
        const float* a = from.at(i0);
        bus[2 * i] += v.gain * (a[0] + (l1 - a[0]) * frac);
        bus[2 * i + 1] += v.gain * (a[right] + (r1 - a[right]) * frac);

        v.position += step;
        if (v.position >= length) {
            if (!v.loop) return false;
            v.cycles += std::max<uint64_t>(1, static_cast<uint64_t>(v.position / length));
            v.position = std::fmod(v.position, length);
        }
        if (v.stopping && v.gain < kSilentGain) return false;
    }
    return true;
}

void Mixer::finish(float* out, size_t frames, int channels, int sample_rate) {
    const float ramp = ramp_step(kRampSeconds, sample_rate);
    const float keep = 1.0f - ramp_step(kLimiterReleaseSeconds, sample_rate);
    const size_t stride = static_cast<size_t>(channels);
    for (size_t i = 0; i < frames; ++i) {
        master_gain_ = glide(master_gain_, master_target_, ramp);
        float l = bus_[2 * i] * master_gain_;
        float r = bus_[2 * i + 1] * master_gain_;
        if (!std::isfinite(l)) l = 0;
        if (!std::isfinite(r)) r = 0;

        // Instant attack, smooth recovery: the gain never lets a peak past
        // the ceiling and climbs back to 1 once the sum is quiet again.
        // The cut below unity decays rather than the gain rising: near 1 a
        // float gain would stall short of it, near 0 the cut has precision.
        limiter_cut_ *= keep;
        if (limiter_cut_ < kSnap) limiter_cut_ = 0;
        float gain = 1.0f - limiter_cut_;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        if (peak * gain > kCeiling) {
            gain = kCeiling / peak;
            limiter_cut_ = 1.0f - gain;
        }
        l *= gain;
        r *= gain;

        float* frame = out + i * stride;
        if (channels == 1) {
            frame[0] = 0.5f * (l + r);
            continue;
        }
        frame[0] = l;
        frame[1] = r;
        for (size_t c = 2; c < stride; ++c) frame[c] = 0;
    }
}

void Mixer::render(float* out, size_t frames, int channels, int sample_rate) {
    if (!out || channels <= 0) return;
    if (sample_rate <= 0) {
        std::fill(out, out + frames * static_cast<size_t>(channels), 0.0f);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        applying_.swap(pending_);
        if (graveyard_.empty()) graveyard_.swap(retired_);
    }
    for (Command& c : applying_) apply(c);
    applying_.clear();

    if (bus_.size() < 2 * frames) bus_.resize(2 * frames);
    std::fill(bus_.begin(), bus_.begin() + static_cast<std::ptrdiff_t>(2 * frames), 0.0f);
    const float ramp = ramp_step(kRampSeconds, sample_rate);
    for (size_t i = 0; i < voices_.size();) {
        if (mix_voice(voices_[i], frames, sample_rate, ramp)) {
            ++i;
            continue;
        }
        retired_.push_back(std::move(voices_[i].clip));
        if (voices_[i].feed) retired_.push_back(std::move(voices_[i].feed));
        voices_[i] = std::move(voices_.back());
        voices_.pop_back();
    }
    voice_count_.store(voices_.size(), std::memory_order_relaxed);
    finish(out, frames, channels, sample_rate);
}

// ---- MixerAudioOutput -------------------------------------------------------

VoiceId MixerAudioOutput::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double delay) {
    // Here on the main thread, never on the device's.
    if (clip) clip->prepare();
    std::shared_ptr<const AudioClip> kept = clip;
    const VoiceId id = SilentAudioOutput::play(std::move(clip), settings, delay);
    if (id) mixer_.play(id, std::move(kept), settings, delay);
    return id;
}

void MixerAudioOutput::stop(VoiceId id) {
    SilentAudioOutput::stop(id);
    mixer_.stop(id);
}

void MixerAudioOutput::set_volume(VoiceId id, float volume) {
    SilentAudioOutput::set_volume(id, volume);
    mixer_.set_volume(id, volume);
}

void MixerAudioOutput::set_pitch(VoiceId id, float pitch) {
    SilentAudioOutput::set_pitch(id, pitch);
    mixer_.set_pitch(id, pitch);
}

void MixerAudioOutput::set_loop(VoiceId id, bool loop) {
    // The device may still be playing the last milliseconds of a voice the
    // host clock has already ended; looping it then would leave a voice that
    // nothing can stop.
    if (!is_playing(id)) return;
    SilentAudioOutput::set_loop(id, loop);
    mixer_.set_loop(id, loop);
}

void MixerAudioOutput::set_master_volume(float volume) {
    SilentAudioOutput::set_master_volume(volume);
    mixer_.set_master_volume(volume);
}

void MixerAudioOutput::mix(float* out, size_t frames, int channels, int sample_rate) {
    mixer_.render(out, frames, channels, sample_rate);
}

}  // namespace zel
