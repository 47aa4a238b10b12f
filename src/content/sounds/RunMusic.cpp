// The run's music: A minor, 140 beats a minute, 16 bars that come round
// forever. Bars 1-4 are the groove alone, the tune comes in at bar 5, climbs
// at bar 9 and ends on E major with a snare fill that falls back into bar 1.
#include <algorithm>
#include <array>
#include <cmath>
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

// 140 bpm at 44.1 kHz gives whole frames for every sixteenth.
constexpr size_t kBeat = static_cast<size_t>(kRate) * 60 / kMusicBeatsPerMinute;
constexpr size_t kStep = kBeat / 4;
constexpr size_t kBar = kBeat * 4;
static_assert(kBeat * kMusicBeatsPerMinute == static_cast<size_t>(kRate) * 60, "a beat is a whole number of frames");

double seconds(size_t frames) { return static_cast<double>(frames) / kRate; }

// A ramp over the first milliseconds of a hit, so even a drum never starts
// on a step.
float onset(size_t frame, double attack) {
    return static_cast<float>(std::min(1.0, seconds(frame) / attack));
}

struct Chord {
    int bass;                   // root in the bass octave
    std::array<int, 3> triad;   // voiced around E4-D5 for the stabs
    std::array<int, 5> arp;     // what the arpeggio walks over
};

constexpr Chord kAm{45, {64, 69, 72}, {57, 60, 64, 69, 72}};
constexpr Chord kF{41, {65, 69, 72}, {53, 57, 60, 65, 69}};
constexpr Chord kC{48, {64, 67, 72}, {60, 64, 67, 72, 76}};
constexpr Chord kG{43, {67, 71, 74}, {55, 59, 62, 67, 71}};
constexpr Chord kEm{40, {64, 67, 71}, {52, 55, 59, 64, 67}};
constexpr Chord kE{40, {64, 68, 71}, {52, 56, 59, 64, 68}};

constexpr std::array<Chord, kMusicBars> kBars{kAm, kF, kC, kG, kAm, kF, kC, kG,
                                               kF,  kG, kEm, kAm, kF, kG, kAm, kE};

struct Note {
    int bar, step, length, pitch;  // steps are sixteenths
};

// The tune, from bar 5 on.
constexpr Note kTune[] = {
    {4, 0, 2, 69},   {4, 2, 2, 72},   {4, 4, 3, 76},   {4, 7, 1, 74},   {4, 8, 2, 72},   {4, 10, 2, 74},
    {4, 12, 4, 76},  {5, 0, 3, 77},   {5, 3, 1, 76},   {5, 4, 2, 72},   {5, 6, 2, 69},   {5, 8, 4, 72},
    {5, 14, 2, 69},  {6, 0, 2, 67},   {6, 2, 2, 72},   {6, 4, 3, 76},   {6, 7, 1, 79},   {6, 8, 2, 76},
    {6, 10, 2, 74},  {6, 12, 4, 72},  {7, 0, 3, 74},   {7, 3, 1, 71},   {7, 4, 2, 67},   {7, 6, 2, 71},
    {7, 8, 6, 74},   {8, 0, 3, 81},   {8, 3, 1, 79},   {8, 4, 2, 77},   {8, 6, 2, 76},   {8, 8, 2, 77},
    {8, 10, 2, 81},  {8, 12, 4, 84},  {9, 0, 3, 83},   {9, 3, 1, 81},   {9, 4, 2, 79},   {9, 6, 2, 74},
    {9, 8, 4, 79},   {9, 12, 4, 83},  {10, 0, 2, 83},  {10, 2, 2, 79},  {10, 4, 2, 76},  {10, 6, 2, 79},
    {10, 8, 2, 83},  {10, 10, 2, 81}, {10, 12, 2, 79}, {10, 14, 2, 76}, {11, 0, 6, 81},  {11, 6, 2, 76},
    {11, 8, 2, 72},  {11, 10, 2, 76}, {11, 12, 4, 81}, {12, 0, 2, 77},  {12, 2, 2, 81},  {12, 4, 4, 84},
    {12, 8, 2, 81},  {12, 10, 2, 77}, {12, 12, 4, 81}, {13, 0, 2, 79},  {13, 2, 2, 83},  {13, 4, 4, 86},
    {13, 8, 2, 83},  {13, 10, 2, 79}, {13, 12, 4, 83}, {14, 0, 3, 84},  {14, 3, 1, 83},  {14, 4, 4, 81},
    {14, 8, 4, 76},  {14, 12, 4, 81}, {15, 0, 4, 80},  {15, 4, 4, 83},  {15, 8, 8, 76},
};

size_t at_step(int bar, int step) { return static_cast<size_t>(bar) * kBar + static_cast<size_t>(step) * kStep; }

// ---- Drums --------------------------------------------------------------------

void kick(Track& t, size_t at, float gain) {
    const size_t n = synth::frames_of(0.32);
    Noise noise(0x4b1c);
    synth::OnePole soft;
    soft.set_cutoff(3000);
    synth::Decay sweep(0.028), body(0.12), snap(0.003);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float attack = onset(i, 0.001);
        phase += (48.0 + 115.0 * sweep.next()) / kRate;
        const float tone = static_cast<float>(std::sin(2 * std::numbers::pi * phase)) * body.next();
        const float click = soft.lowpass(noise.next()) * snap.next();
        const float v = attack * (tone + 0.35f * click);
        t.add(at + i, v * gain, v * gain);
    }
}

void snare(Track& t, size_t at, float gain, uint32_t seed) {
    const size_t n = synth::frames_of(0.26);
    Noise noise(seed);
    synth::Svf band;
    band.set(2200, 0.6);
    Osc tone(185);
    synth::Decay rattle_fall(0.07), body_fall(0.045);
    const synth::Pan pan(-0.08f);
    for (size_t i = 0; i < n; ++i) {
        const float rattle = band.bandpass(noise.next()) * rattle_fall.next();
        const float body = tone.triangle() * body_fall.next();
        const float v = onset(i, 0.0008) * (1.4f * rattle + 0.45f * body) * gain;
        t.add(at + i, v * pan.left, v * pan.right);
    }
}

void hat(Track& t, size_t at, float gain, double decay, uint32_t seed) {
    const size_t n = synth::frames_of(decay * 7);
    Noise noise(seed);
    synth::OnePole low1, low2;
    low1.set_cutoff(6500);
    low2.set_cutoff(6500);
    synth::Decay fall(decay);
    const synth::Pan pan(0.3f);
    for (size_t i = 0; i < n; ++i) {
        const float bright = low2.highpass(low1.highpass(noise.next()));
        const float v = bright * onset(i, 0.0005) * fall.next() * gain;
        t.add(at + i, v * pan.left, v * pan.right);
    }
}

void crash(Track& t, size_t at, float gain) {
    const size_t n = synth::frames_of(2.4);
    Noise noise(0xc7a5);
    synth::OnePole low;
    low.set_cutoff(4000);
    synth::OnePole air;
    air.set_cutoff(11000);
    synth::Decay fall(0.5);
    const synth::Pan pan(-0.35f);
    for (size_t i = 0; i < n; ++i) {
        const float v = air.lowpass(low.highpass(noise.next())) * onset(i, 0.002) * fall.next() * gain;
        t.add(at + i, v * pan.left, v * pan.right);
    }
}

void drums(Track& t) {
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const bool intro = bar < 4;
        const bool fill = bar == kMusicBars - 1;
        for (int beat = 0; beat < 4; ++beat) kick(t, at_step(bar, beat * 4), 0.62f);
        snare(t, at_step(bar, 4), 0.55f, 0x51u + static_cast<uint32_t>(bar));
        snare(t, at_step(bar, 12), fill ? 0.45f : 0.55f, 0x77u + static_cast<uint32_t>(bar));
        for (int step = 0; step < 16; ++step) {
            const uint32_t seed = 0x1000u + static_cast<uint32_t>(bar * 16 + step);
            if (step % 4 == 2) {
                const bool open = step == 14 && bar % 2 == 1 && !fill;
                hat(t, at_step(bar, step), open ? 0.16f : 0.2f, open ? 0.09 : 0.014, seed);
            } else if (!intro && step % 2 == 1) {
                hat(t, at_step(bar, step), 0.08f, 0.01, seed);
            }
        }
        if (fill)
            for (int step = 8; step < 16; ++step)
                if (step != 12)
                    snare(t, at_step(bar, step), 0.2f + 0.045f * static_cast<float>(step - 8),
                          0x900u + static_cast<uint32_t>(step));
    }
    crash(t, at_step(0, 0), 0.22f);
    crash(t, at_step(8, 0), 0.2f);
}

// ---- Pitched parts ------------------------------------------------------------

void bass_note(Track& t, size_t at, size_t held_frames, int pitch, float gain) {
    const Envelope env{0.003, 0.22, 0.55f, 0.018};
    const double held = seconds(held_frames);
    const size_t n = held_frames + synth::frames_of(env.tail());
    Osc saw(synth::note_hz(pitch)), pulse(synth::note_hz(pitch + 0.07));
    synth::Svf filter;
    synth::EnvelopeRun level(env, held);
    for (size_t i = 0; i < n; ++i) {
        if (i % 16 == 0) filter.set(220.0 + 1700.0 * std::exp(-seconds(i) / 0.07), 1.3);
        const float v = filter.lowpass(0.6f * saw.saw() + 0.4f * pulse.square(0.5f)) * level.next() * gain;
        t.add(at + i, v, v);
    }
}

void bass(Track& t) {
    // Octave bounce on the eighths, the fifth on beat 4 for lift.
    constexpr int kPattern[8] = {0, 12, 0, 12, 0, 12, 7, 12};
    for (int bar = 0; bar < kMusicBars; ++bar)
        for (int eighth = 0; eighth < 8; ++eighth)
            bass_note(t, at_step(bar, eighth * 2), kStep * 2 - kStep / 3, kBars[bar].bass + kPattern[eighth], 0.5f);
}

void arp_note(Track& t, Track& send, size_t at, int pitch, float pan, float gain) {
    const Envelope env{0.002, 0.085, 0.0f, 0.03};
    const double held = seconds(kStep - kStep / 5);
    const size_t n = synth::frames_of(held + env.tail());
    Osc osc(synth::note_hz(pitch));
    synth::OnePole soft;
    soft.set_cutoff(4200);
    synth::EnvelopeRun level(env, held);
    const synth::Pan p(pan);
    for (size_t i = 0; i < n; ++i) {
        const float v = soft.lowpass(osc.square(0.25f)) * level.next() * gain;
        t.add(at + i, v * p.left, v * p.right);
        send.add(at + i, 0.5f * v * p.left, 0.5f * v * p.right);
    }
}

void arpeggio(Track& t, Track& send) {
    constexpr int kWalk[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1};
    for (int bar = 0; bar < kMusicBars; ++bar)
        for (int step = 0; step < 16; ++step)
            arp_note(t, send, at_step(bar, step), kBars[bar].arp[kWalk[step]], step % 2 ? 0.45f : -0.45f,
                     step % 4 == 0 ? 0.2f : 0.15f);
}

void stab(Track& t, size_t at, const Chord& chord, float gain) {
    const Envelope env{0.004, 0.11, 0.0f, 0.04};
    const double held = seconds(kStep);
    const size_t n = synth::frames_of(held + env.tail());
    for (int pitch : chord.triad) {
        Osc a(synth::note_hz(pitch - 0.07), 0.1), b(synth::note_hz(pitch + 0.07), 0.6);
        synth::Svf fa, fb;
        fa.set(2400, 0.8);
        fb.set(2400, 0.8);
        synth::EnvelopeRun level(env, held);
        for (size_t i = 0; i < n; ++i) {
            const float e = level.next() * gain;
            const float l = fa.lowpass(a.saw()) * e;
            const float r = fb.lowpass(b.saw()) * e;
            t.add(at + i, 0.8f * l + 0.2f * r, 0.2f * l + 0.8f * r);
        }
    }
}

void stabs(Track& t) {
    for (int bar = 4; bar < kMusicBars; ++bar)
        for (int beat = 0; beat < 4; ++beat) stab(t, at_step(bar, beat * 4 + 2), kBars[bar], 0.12f);
}

void lead_note(Track& t, Track& send, const Note& note) {
    const Envelope env{0.008, 0.3, 0.7f, 0.06};
    const double held = seconds(static_cast<size_t>(note.length) * kStep - kStep / 6);
    const size_t n = synth::frames_of(held + env.tail());
    const double hz = synth::note_hz(note.pitch);
    Osc square(hz), tri(hz);
    synth::OnePole soft;
    soft.set_cutoff(5200);
    const size_t at = at_step(note.bar, note.step);
    synth::EnvelopeRun level(env, held);
    const synth::Pan pan(0.05f);
    for (size_t i = 0; i < n; ++i) {
        if (i % 32 == 0) {
            // Vibrato comes in only on held notes, as a singer's would.
            const double s = seconds(i);
            const double depth = std::clamp((s - 0.14) / 0.2, 0.0, 1.0) * 0.18;
            const double f = hz * std::exp2(depth * std::sin(2 * std::numbers::pi * 5.5 * s) / 12.0);
            square.set_hz(f);
            tri.set_hz(f);
        }
        const float v = soft.lowpass(0.35f * square.square(0.5f) + 0.65f * tri.triangle()) * level.next() * 0.42f;
        t.add(at + i, v * pan.left, v * pan.right);
        send.add(at + i, 0.6f * v * pan.left, 0.6f * v * pan.right);
    }
}

}  // namespace

std::shared_ptr<zel::AudioClip> run_music() {
    const size_t length = kBar * kMusicBars;
    Track mix(length, true);
    Track echo_send(length, true);
    drums(mix);
    bass(mix);
    arpeggio(mix, echo_send);
    stabs(mix);
    for (const Note& note : kTune) lead_note(mix, echo_send, note);
    // A dotted-eighth echo, the arcade classic.
    synth::ping_pong(mix, echo_send, 3 * kStep, 0.38f, 0.55f, 3500);
    return mix.to_stereo_clip(0.5f);
}

}  // namespace sounds
