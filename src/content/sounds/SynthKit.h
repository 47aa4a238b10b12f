#pragma once
// The small synthesiser the game's sounds are made with: band-limited
// oscillators, envelopes, filters, noise, and a stereo track that notes are
// added into. Everything is deterministic: the same build gives the same
// samples on every run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_output.h"

namespace synth {

constexpr int kRate = 44100;

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractions bend.
double note_hz(double note);

size_t frames_of(double seconds);

// A stereo mix being built. In a looping track whatever runs past the end
// comes in again at the start, as it would when the loop plays again, so the
// loop has no seam; in a one-shot it is cut.
class Track {
public:
    Track(size_t frames, bool looping);

    size_t frames() const { return left_.size(); }
    bool looping() const { return looping_; }
    void add(size_t frame, float left, float right) {
        if (frame >= left_.size()) {
            if (!looping_ || left_.empty()) return;
            frame %= left_.size();
        }
        left_[frame] += left;
        right_[frame] += right;
    }
    float* left() { return left_.data(); }
    float* right() { return right_.data(); }
    const float* left() const { return left_.data(); }
    const float* right() const { return right_.data(); }

    // Adds other (same length) times gain.
    void mix_in(const Track& other, float gain);
    void scale(float gain);
    float peak() const;

    // Scaled so its loudest sample is peak, faded out over its last
    // milliseconds unless it loops, as a clip at kRate.
    std::shared_ptr<zel::AudioClip> to_stereo_clip(float peak) const;
    std::shared_ptr<zel::AudioClip> to_mono_clip(float peak) const;

private:
    std::vector<float> prepared(float peak, bool mono) const;

    std::vector<float> left_, right_;
    bool looping_;
};

// Equal-power gains for a pan from -1 (left) to 1 (right).
struct Pan {
    explicit Pan(float pan);
    float left, right;
};

// Phase-accumulating oscillator; saw and square are corrected with polyBLEP
// so high notes do not alias into a buzz.
class Osc {
public:
    explicit Osc(double hz = 0, double phase = 0) : phase_(phase) { set_hz(hz); }
    void set_hz(double hz) { inc_ = hz / kRate; }
    float sine();
    float triangle() {
        const float v = static_cast<float>(phase_ < 0.5 ? 4 * phase_ - 1 : 3 - 4 * phase_);
        advance();
        return v;
    }
    float saw() {
        const float v = static_cast<float>(2 * phase_ - 1) - blep(phase_);
        advance();
        return v;
    }
    float square(float duty = 0.5f);

private:
    void advance() {
        phase_ += inc_;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
    // The polyBLEP residual of a step at phase 0, seen at phase t.
    float blep(double t) const {
        if (t < inc_) {
            t /= inc_;
            return static_cast<float>(t + t - t * t - 1.0);
        }
        if (t > 1.0 - inc_) {
            t = (t - 1.0) / inc_;
            return static_cast<float>(t * t + t + t + 1.0);
        }
        return 0.0f;
    }
    double phase_ = 0;
    double inc_ = 0;
};

// Attack (linear), then an exponential fall towards the sustain level with
// time constant decay while the key is held, then an exponential release
// with time constant release. Times in seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    float sustain = 0.0f;
    double release = 0.05;

    // Seconds after the key is let go at which the sound is 60 dB down.
    double tail() const { return 6.9 * release; }
};

// One note's run through an envelope, a frame at a time (no exp per frame).
class EnvelopeRun {
public:
    EnvelopeRun(const Envelope& e, double held_seconds);
    float next() {
        const size_t i = at_++;
        if (i >= held_frames_) {
            level_ *= release_keep_;
        } else if (i < attack_frames_) {
            level_ = static_cast<float>(i) * attack_step_;
        } else {
            level_ = sustain_ + (1.0f - sustain_) * fall_;
            fall_ *= fall_keep_;
        }
        return level_;
    }

private:
    float sustain_;
    float attack_step_;
    float fall_ = 1, fall_keep_;
    float release_keep_;
    size_t attack_frames_, held_frames_;
    size_t at_ = 0;
    float level_ = 0;
};

// Exponential fall from 1 with time constant seconds, a frame at a time.
class Decay {
public:
    explicit Decay(double seconds);
    float next() {
        const float v = level_;
        level_ *= keep_;
        return v;
    }

private:
    float level_ = 1;
    float keep_;
};

// White noise from a fixed seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

class OnePole {
public:
    void set_cutoff(double hz);
    float lowpass(float x) { return z_ += a_ * (x - z_); }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1;
    float z_ = 0;
};

// Resonant state-variable filter (trapezoidal, stable under fast sweeps).
class Svf {
public:
    void set(double cutoff_hz, double q);
    float lowpass(float x) {
        step(x);
        return lp_;
    }
    float bandpass(float x) {
        step(x);
        return bp_;
    }

private:
    void step(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        bp_ = v1;
        lp_ = v2;
    }
    float a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
    float lp_ = 0, bp_ = 0;
};

// Frames a piece made as it plays works in at a time.
constexpr size_t kBlock = 256;

// One block of such a piece: the dry mix and what is sent to the echo,
// stereo, frame k of the block at index k.
struct Bus {
    float left[kBlock], right[kBlock];
    float send_left[kBlock], send_right[kBlock];

    void clear(size_t frames);
    void add(size_t k, float l, float r) {
        left[k] += l;
        right[k] += r;
    }
    void send(size_t k, float l, float r) {
        send_left[k] += l;
        send_right[k] += r;
    }
};

// Echoes bouncing between the channels: the send is delayed by delay frames,
// fed back at feedback (softened by a low-pass) and added into the mix at
// wet, block after block, so a loop's echoes run on into its next time round.
class PingPong {
public:
    PingPong(size_t delay, float feedback, float wet, double damp_hz);
    void run(Bus& bus, size_t frames);

private:
    std::vector<float> line_l_, line_r_;
    OnePole damp_l_, damp_r_;
    float feedback_, wet_;
    size_t at_ = 0;
};

}  // namespace synth
