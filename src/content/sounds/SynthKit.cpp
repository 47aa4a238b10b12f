/*
 * Turns seconds, notes and pan positions into frames, frequencies and gains, and holds the heavier
 * parts of the synthesiser. Constructors and setters do the exp and tan work up front, so the
 * envelopes and filters need only cheap arithmetic per frame. Sounds are summed into a track at
 * whatever level they reach, and prepared() sets the final level when a clip is made. A piece made
 * in blocks clears its bus, fills it, and then has the echo read the sends and add to the mix.
 */
#include "content/sounds/SynthKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
// A one-shot's last frames fall to zero so it never ends on a step.
constexpr double kEndFadeSeconds = 0.004;

}  // namespace

double note_hz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// Rounds to the nearest frame, so 0.004 s (176.4) gives 176. Negative times count as zero, since a
// negative value has no meaning as a size_t.
size_t frames_of(double seconds) { return static_cast<size_t>(std::llround(std::max(0.0, seconds) * kRate)); }

// ---- Track ------------------------------------------------------------------

Track::Track(size_t frames, bool looping) : left_(frames, 0.0f), right_(frames, 0.0f), looping_(looping) {}

Pan::Pan(float pan) {
    // Maps -1..1 onto a quarter turn, so the squares of the two gains add up to 1; the centre
    // gives about 0.707 on each side.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

void Track::mix_in(const Track& other, float gain) {
    // Stops at the shorter track and, unlike add(), does not wrap even when this track loops.
    const size_t n = std::min(frames(), other.frames());
    for (size_t i = 0; i < n; ++i) {
        left_[i] += other.left_[i] * gain;
        right_[i] += other.right_[i] * gain;
    }
}

void Track::scale(float gain) {
    for (float& s : left_) s *= gain;
    for (float& s : right_) s *= gain;
}

float Track::peak() const {
    float p = 0;
    for (float s : left_) p = std::max(p, std::fabs(s));
    for (float s : right_) p = std::max(p, std::fabs(s));
    return p;
}

std::vector<float> Track::prepared(float target, bool mono) const {
    const size_t n = frames();
    // Pulses of uneven duty and their envelopes leave a standing offset that
    // the output would carry for as long as a loop plays; a loop is centred
    // on zero (a one-shot keeps its silent ends instead, so it cannot click).
    float centre[2] = {0, 0};
    if (looping_ && n > 0) {
        // Summed in double, because a float total would lose small samples over a long loop.
        double sum[2] = {0, 0};
        for (size_t i = 0; i < n; ++i) {
            sum[0] += left_[i];
            sum[1] += right_[i];
        }
        centre[0] = static_cast<float>(sum[0] / static_cast<double>(n));
        centre[1] = static_cast<float>(sum[1] / static_cast<double>(n));
    }
    float p = 0;
    for (size_t i = 0; i < n; ++i)
        p = std::max({p, std::fabs(left_[i] - centre[0]), std::fabs(right_[i] - centre[1])});
    // A silent or empty track has no peak to divide by, so its gain is 0.
    const float gain = p > 0 ? target / p : 0.0f;
    const size_t fade = looping_ ? 0 : std::min(n, frames_of(kEndFadeSeconds));
    std::vector<float> out(mono ? n : 2 * n);
    for (size_t i = 0; i < n; ++i) {
        float g = gain;
        // With 1000 frames and a fade of 176, frame 824 is scaled by 175/176 and frame 999 by 0.
        if (i + fade >= n && fade > 0) g *= static_cast<float>(n - 1 - i) / static_cast<float>(fade);
        const float l = left_[i] - centre[0], r = right_[i] - centre[1];
        if (mono) {
            out[i] = 0.5f * (l + r) * g;
        } else {
            out[2 * i] = l * g;
            out[2 * i + 1] = r * g;
        }
    }
    if (mono && p > 0) {
        // Folding two channels can only lower the peak; bring it back.
        float folded = 0;
        for (float s : out) folded = std::max(folded, std::fabs(s));
        // Opposite channels can cancel completely, which leaves no peak to scale from.
        if (folded > 0)
            for (float& s : out) s *= target / folded;
    }
    return out;
}

std::shared_ptr<zel::AudioClip> Track::to_stereo_clip(float peak) const {
    return zel::AudioClip::from_samples(prepared(peak, false), 2, kRate);
}

std::shared_ptr<zel::AudioClip> Track::to_mono_clip(float peak) const {
    return zel::AudioClip::from_samples(prepared(peak, true), 1, kRate);
}

// ---- Osc --------------------------------------------------------------------

float Osc::sine() {
    const float v = static_cast<float>(std::sin(kTau * phase_));
    advance();
    return v;
}

float Osc::square(float duty) {
    const double d = std::clamp(static_cast<double>(duty), 0.05, 0.95);
    float v = phase_ < d ? 1.0f : -1.0f;
    v += blep(phase_);
    // Shifts the phase so the falling edge sits at 0, where blep() expects its step: with d at
    // 0.25, phase 0.1 becomes 0.85. The step goes down, hence the subtraction.
    double fall = phase_ - d;
    if (fall < 0) fall += 1.0;
    v -= blep(fall);
    advance();
    return v;
}

// ---- Envelope ---------------------------------------------------------------

namespace {
// The factor per frame that brings a level to 1/e after the given seconds. The floor avoids
// dividing by zero; a time of 0 still keeps about a tenth each frame.
float keep_for(double seconds) { return static_cast<float>(std::exp(-1.0 / (std::max(seconds, 1e-5) * kRate))); }
}  // namespace

EnvelopeRun::EnvelopeRun(const Envelope& e, double held_seconds)
    : sustain_(e.sustain),
      fall_keep_(keep_for(e.decay)),
      release_keep_(keep_for(e.release)),
      attack_frames_(std::max<size_t>(1, frames_of(e.attack))),
      held_frames_(frames_of(held_seconds)) {
    // Set here and not in the initialiser list: attack_step_ is declared before attack_frames_, so
    // it would be initialised first, from a count not yet set.
    attack_step_ = 1.0f / static_cast<float>(attack_frames_);
}

Decay::Decay(double seconds) : keep_(keep_for(seconds)) {}

// ---- Noise, filters ---------------------------------------------------------

void OnePole::set_cutoff(double hz) {
    // The clamp keeps a_ between 0 and 1, so z_ moves towards the input without overshooting.
    a_ = static_cast<float>(1.0 - std::exp(-kTau * std::clamp(hz, 1.0, kRate * 0.49) / kRate));
}

void Svf::set(double cutoff_hz, double q) {
    // tan() runs to infinity at half of kRate, so the cutoff stops short of it. Only coefficients
    // change here; the filter's state carries on through a sweep.
    const double g = std::tan(std::numbers::pi * std::clamp(cutoff_hz, 10.0, kRate * 0.45) / kRate);
    const double k = 1.0 / std::max(q, 0.1);
    a1_ = static_cast<float>(1.0 / (1.0 + g * (g + k)));
    a2_ = static_cast<float>(g) * a1_;
    a3_ = static_cast<float>(g) * a2_;
}

// ---- Effects ----------------------------------------------------------------

void Bus::clear(size_t frames) {
    // frames must not exceed kBlock. The sends need zeroing too, since send() accumulates just as
    // add() does.
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    std::fill_n(send_left, frames, 0.0f);
    std::fill_n(send_right, frames, 0.0f);
}

PingPong::PingPong(size_t delay, float feedback, float wet, double damp_hz)
    : line_l_(std::max<size_t>(1, delay), 0.0f), line_r_(std::max<size_t>(1, delay), 0.0f), feedback_(feedback),
      wet_(wet) {
    damp_l_.set_cutoff(damp_hz);
    damp_r_.set_cutoff(damp_hz);
}

void PingPong::run(Bus& bus, size_t frames) {
    const size_t delay = line_l_.size();
    // The left input echoes first on the right and then bounces back.
    for (size_t k = 0; k < frames; ++k) {
        // Read before the cell is overwritten, so each value comes out exactly delay frames after
        // it went in. With a delay of 3, a left send at frame 0 is first heard on the right at
        // frame 3 and on the left from frame 6.
        const float el = line_l_[at_], er = line_r_[at_];
        line_l_[at_] = damp_l_.lowpass(bus.send_right[k] + er * feedback_);
        line_r_[at_] = damp_r_.lowpass(bus.send_left[k] + el * feedback_);
        bus.left[k] += el * wet_;
        bus.right[k] += er * wet_;
        if (++at_ == delay) at_ = 0;
    }
}

}  // namespace synth
