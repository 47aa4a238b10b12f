// The short sounds. They are heard over the run's music, so each sits
// well above it in level and leaves the bass to the music.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "content/sounds/Sounds.h"
#include "content/sounds/SynthKit.h"

namespace sounds {
namespace {

using synth::Envelope;
using synth::kRate;
using synth::Noise;
using synth::Osc;
using synth::Track;

// Synthesises short one-off clips, sample by sample. The helpers each mix one voice into a Track
// from a given start time, adding to what is there, so voices may overlap and be laid down in any
// order. The two button sounds fill their track directly in one loop, while the jingle and the
// fanfare are small scores of helper calls. Oscillators, filters and falls carry state, so each is
// stepped once per frame.
constexpr double kTau = 2 * std::numbers::pi;

double seconds(size_t frames) { return static_cast<double>(frames) / kRate; }

// A linear ramp that starts at zero and holds at 1 once s reaches attack, so a sound doesn't begin
// with a click. With an attack of 0.002 it is 0.5 after 1 ms.
float onset(double s, double attack) { return static_cast<float>(std::min(1.0, s / attack)); }

// A struck bell-like tone: a sine with a brighter octave that dies first.
void bell(Track& t, double start, double hz, double decay, float gain, float pan) {
    const size_t at = synth::frames_of(start);
    // The length follows the decay: 0.16 s gives 1.12 s of frames, 0.035 s gives 0.245 s.
    const size_t n = synth::frames_of(decay * 7);
    Osc fundamental(hz), octave(2 * hz), edge(3.01 * hz);
    // The strike's fall is fixed, so short and long bells are hit alike; only the body and the
    // octave stretch with decay.
    synth::Decay body_fall(decay), shine_fall(decay * 0.45), strike_fall(0.01);
    const synth::Pan p(pan);
    for (size_t i = 0; i < n; ++i) {
        const float body = fundamental.sine() * body_fall.next();
        const float shine = octave.triangle() * shine_fall.next();
        const float strike = edge.sine() * strike_fall.next();
        const float v = gain * onset(seconds(i), 0.0015) * (0.65f * body + 0.28f * shine + 0.15f * strike);
        t.add(at + i, v * p.left, v * p.right);
    }
}

// A brass voice: three detuned saws through a filter that opens on the
// attack and settles, the "bwah" of a fanfare.
void brass(Track& t, double start, double held, int pitch, float gain, float pan) {
    const Envelope env{0.014, 0.25, 0.72f, 0.1};
    const size_t at = synth::frames_of(start);
    // The note sounds on past held for the envelope's tail, so its release isn't cut off.
    const size_t n = synth::frames_of(held + env.tail());
    const double hz = synth::note_hz(pitch);
    // The outer saws sit about 8 cents either side of the note. At 440 Hz that is roughly 438 and
    // 442, which beat slowly against the middle one.
    Osc a(hz * 0.9954, 0.0), b(hz, 0.33), c(hz * 1.0046, 0.66);
    synth::Svf filter;
    synth::EnvelopeRun level(env, held);
    const synth::Pan p(pan);
    for (size_t i = 0; i < n; ++i) {
        // Retuning every 16 frames saves work, and frame 0 is included, so the filter is set
        // before its first use.
        if (i % 16 == 0) {
            const double s = seconds(i);
            // The cutoff climbs from 500 Hz to about 3080 Hz at 0.05 s, then settles towards 2095
            // Hz as the exponential dies.
            const double open = std::min(1.0, s / 0.05) * (0.55 + 0.45 * std::exp(-s / 0.18));
            filter.set(500 + 2900 * open, 0.9);
        }
        const float v = filter.lowpass((a.saw() + b.saw() + c.saw()) / 3.0f) * level.next() * gain;
        t.add(at + i, v * p.left, v * p.right);
    }
}

// A sine that starts up to a quarter above hz and slides down to it, as a struck drumhead does.
void timpani(Track& t, double start, double hz, float gain) {
    const size_t at = synth::frames_of(start);
    const size_t n = synth::frames_of(1.2);
    synth::Decay sweep(0.03), fall(0.28);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        // Phase counts cycles and is summed frame by frame, so the wave stays continuous while the
        // pitch moves.
        phase += hz * (1.0 + 0.25 * sweep.next()) / kRate;
        const float v = static_cast<float>(std::sin(kTau * phase)) * fall.next() * onset(seconds(i), 0.002) * gain;
        t.add(at + i, v, v);
    }
}

void cymbal_swell(Track& t, double start, float gain) {
    const size_t at = synth::frames_of(start);
    const size_t n = synth::frames_of(1.6);
    // The fixed seed makes the noise the same on each build.
    Noise noise(0x5eed);
    synth::OnePole low, air;
    low.set_cutoff(5000);
    air.set_cutoff(12000);
    synth::Decay fall(0.45);
    for (size_t i = 0; i < n; ++i) {
        // Taking the lows out at 5 kHz and softening above 12 kHz leaves a bright band of noise.
        const float v = air.lowpass(low.highpass(noise.next())) * onset(seconds(i), 0.012) * fall.next() * gain;
        t.add(at + i, v, v * 0.8f);
    }
}

}  // namespace

std::shared_ptr<zel::AudioClip> button_press() {
    Track t(synth::frames_of(kButtonPressSeconds), false);
    Noise noise(0xb07);
    synth::OnePole soft;
    soft.set_cutoff(3500);
    double phase = 0;
    for (size_t i = 0; i < t.frames(); ++i) {
        const double s = seconds(i);
        // A quick downward chirp reads as a soft "pop" under the finger.
        phase += (380 + 420 * std::exp(-s / 0.012)) / kRate;
        const float pop = static_cast<float>(std::sin(kTau * phase) * std::exp(-s / 0.022));
        const float click = soft.lowpass(noise.next()) * static_cast<float>(std::exp(-s / 0.0015));
        // Only the left side is written, as the clip is made mono.
        t.add(i, onset(s, 0.0015) * (pop + 0.2f * click), 0);
    }
    return t.to_mono_clip(0.55f);
}

std::shared_ptr<zel::AudioClip> button_tap() {
    Track t(synth::frames_of(kButtonTapSeconds), false);
    Noise noise(0x7a9);
    synth::Svf knock;
    knock.set(3000, 1.2);
    const double hz = synth::note_hz(84);  // C6
    double phase = 0;
    Osc wood(3.93 * hz), body(hz / 2);
    for (size_t i = 0; i < t.frames(); ++i) {
        const double s = seconds(i);
        // The pitch starts 12% high, near 1172 Hz, and drops to about 1047 Hz within a few
        // milliseconds.
        phase += hz * (1.0 + 0.12 * std::exp(-s / 0.004)) / kRate;
        const float tone = static_cast<float>(std::sin(kTau * phase) * std::exp(-s / 0.035));
        const float overtone = wood.sine() * static_cast<float>(std::exp(-s / 0.011));
        const float low = body.sine() * static_cast<float>(std::exp(-s / 0.025));
        const float hit = knock.bandpass(noise.next()) * static_cast<float>(std::exp(-s / 0.003));
        t.add(i, onset(s, 0.0007) * (tone + 0.4f * overtone + 0.3f * low + 0.8f * hit), 0);
    }
    return t.to_mono_clip(0.7f);
}

std::shared_ptr<zel::AudioClip> reward_jingle() {
    Track t(synth::frames_of(kRewardJingleSeconds), false);
    // C major up to the octave, the last note left ringing.
    const int notes[] = {84, 88, 91, 96};
    // The notes come 0.07 s apart and step from left to right, with pans from -0.3 to 0.3.
    for (int k = 0; k < 4; ++k)
        bell(t, 0.07 * k, synth::note_hz(notes[k]), k == 3 ? 0.16 : 0.09, k == 3 ? 0.9f : 0.7f,
             -0.3f + 0.2f * static_cast<float>(k));
    // Sparkles scattered over the ring, left and right.
    const struct {
        double at;
        int note;
        float pan;
    } sparkles[] = {{0.27, 103, 0.6f}, {0.34, 100, -0.5f}, {0.42, 108, 0.3f},
                    {0.5, 103, -0.7f}, {0.58, 105, 0.5f},  {0.68, 108, -0.2f}};
    for (const auto& s : sparkles) bell(t, s.at, synth::note_hz(s.note), 0.035, 0.22f, s.pan);
    return t.to_stereo_clip(0.75f);
}

std::shared_ptr<zel::AudioClip> level_fanfare() {
    Track t(synth::frames_of(kLevelFanfareSeconds), false);
    // Ta-ta-ta taaa, ta taaaa: G C E up to G, then the full C major chord.
    brass(t, 0.00, 0.11, 67, 0.8f, -0.1f);
    brass(t, 0.13, 0.11, 72, 0.8f, 0.1f);
    brass(t, 0.26, 0.11, 76, 0.8f, -0.1f);
    brass(t, 0.39, 0.34, 79, 0.9f, 0.0f);
    brass(t, 0.39, 0.34, 72, 0.45f, -0.3f);
    brass(t, 0.78, 0.13, 76, 0.8f, 0.1f);
    const double chord = 0.95;
    // Pan follows pitch: 60 sits at -0.5 and 72 at 0.5, spreading the chord around the centred top
    // G.
    for (int pitch : {60, 64, 67, 72}) brass(t, chord, 0.9, pitch, 0.5f, static_cast<float>(pitch - 66) / 12.0f);
    brass(t, chord, 0.9, 79, 0.9f, 0.0f);
    timpani(t, 0.39, synth::note_hz(43), 0.7f);
    timpani(t, chord, synth::note_hz(36), 0.9f);
    // Starting at 0.95 and lasting 1.6 s, this ends at 2.55 s, just inside the 2.6 s track. A
    // later chord needs a longer clip.
    cymbal_swell(t, chord, 0.25f);
    for (int k = 0; k < 4; ++k)
        bell(t, chord + 0.08 * k, synth::note_hz(96 + (k % 2) * 7), 0.06, 0.18f, k % 2 ? 0.5f : -0.5f);
    return t.to_stereo_clip(0.8f);
}

std::shared_ptr<zel::AudioClip> gem_chime() {
    Track t(synth::frames_of(kGemChimeSeconds), false);
    // Two quick high bells a fifth apart: bright, short, heard often.
    bell(t, 0.0, synth::note_hz(91), 0.05, 0.8f, -0.15f);
    bell(t, 0.045, synth::note_hz(98), 0.07, 0.7f, 0.15f);
    return t.to_stereo_clip(0.55f);
}

std::shared_ptr<zel::AudioClip> point_tick() {
    Track t(synth::frames_of(kPointTickSeconds), false);
    // Softer than the gem: one low bell, so a stream of gates does not tire.
    bell(t, 0.0, synth::note_hz(79), 0.03, 0.6f, 0.0f);
    return t.to_mono_clip(0.3f);
}

std::shared_ptr<zel::AudioClip> best_cheer() {
    Track t(synth::frames_of(kBestCheerSeconds), false);
    // A rising run of bells over a short brass chord and a cymbal: brighter
    // than the level's fanfare, shorter than it.
    const int notes[] = {79, 84, 88, 91, 96, 100};
    for (int k = 0; k < 6; ++k)
        bell(t, 0.06 * k, synth::note_hz(notes[k]), 0.08, 0.6f, -0.5f + 0.2f * static_cast<float>(k));
    for (int pitch : {72, 76, 79}) brass(t, 0.36, 0.5, pitch, 0.45f, static_cast<float>(pitch - 76) / 8.0f);
    cymbal_swell(t, 0.36, 0.2f);
    for (int k = 0; k < 5; ++k)
        bell(t, 0.5 + 0.09 * k, synth::note_hz(103 + (k % 3) * 2), 0.03, 0.2f, k % 2 ? 0.6f : -0.6f);
    return t.to_stereo_clip(0.78f);
}

}  // namespace sounds
