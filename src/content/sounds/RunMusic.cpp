// The run's music: A minor, 140 beats a minute, 16 bars that come round
// forever. Bars 1-4 are the groove alone, the tune comes in at bar 5, climbs
// at bar 9 and ends on E major with a snare fill that falls back into bar 1.
//
// The loop is made as it plays, a block at a time, from its score: each note
// starts as its frame comes and sounds out over the next time round, echoes
// included, so the loop has no seam and nothing of it is kept whole.
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <variant>
#include <vector>

#include "content/sounds/Sounds.h"
#include "content/sounds/SynthKit.h"

namespace sounds {
namespace {

using synth::Envelope;
using synth::kRate;
using synth::Noise;
using synth::Bus;
using synth::Osc;

// 140 bpm at 44.1 kHz gives whole frames for every sixteenth.
constexpr size_t kBeat = static_cast<size_t>(kRate) * 60 / kMusicBeatsPerMinute;
constexpr size_t kStep = kBeat / 4;
constexpr size_t kBar = kBeat * 4;
static_assert(kBeat * kMusicBeatsPerMinute == static_cast<size_t>(kRate) * 60, "a beat is a whole number of frames");

// The loudest the music gets, well under the effects it is heard with.
constexpr float kMusicPeak = 0.5f;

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

// ---- The sounds of the score ---------------------------------------------------
// Each is one note from its first frame: the state its frames are made from,
// and frame() adding frame i of it at k of the block. Built whole when the
// score is written, copied in when the note starts.

struct Kick {
    explicit Kick(float g) : gain(g), sweep(0.028), body(0.12), snap(0.003) { soft.set_cutoff(3000); }
    size_t length() const { return synth::frames_of(0.32); }
    void frame(Bus& bus, size_t k, size_t i) {
        const float attack = onset(i, 0.001);
        phase += (48.0 + 115.0 * sweep.next()) / kRate;
        const float tone = static_cast<float>(std::sin(2 * std::numbers::pi * phase)) * body.next();
        const float click = soft.lowpass(noise.next()) * snap.next();
        const float v = attack * (tone + 0.35f * click) * gain;
        bus.add(k, v, v);
    }
    float gain;
    Noise noise{0x4b1c};
    synth::OnePole soft;
    synth::Decay sweep, body, snap;
    double phase = 0;
};

struct Snare {
    Snare(float g, uint32_t seed) : gain(g), noise(seed), rattle_fall(0.07), body_fall(0.045) { band.set(2200, 0.6); }
    size_t length() const { return synth::frames_of(0.26); }
    void frame(Bus& bus, size_t k, size_t i) {
        const float rattle = band.bandpass(noise.next()) * rattle_fall.next();
        const float body = tone.triangle() * body_fall.next();
        const float v = onset(i, 0.0008) * (1.4f * rattle + 0.45f * body) * gain;
        bus.add(k, v * pan.left, v * pan.right);
    }
    float gain;
    Noise noise;
    synth::Svf band;
    Osc tone{185};
    synth::Decay rattle_fall, body_fall;
    synth::Pan pan{-0.08f};
};

struct Hat {
    Hat(float g, double d, uint32_t seed) : gain(g), decay(d), noise(seed), fall(d) {
        low1.set_cutoff(6500);
        low2.set_cutoff(6500);
    }
    size_t length() const { return synth::frames_of(decay * 7); }
    void frame(Bus& bus, size_t k, size_t i) {
        const float bright = low2.highpass(low1.highpass(noise.next()));
        const float v = bright * onset(i, 0.0005) * fall.next() * gain;
        bus.add(k, v * pan.left, v * pan.right);
    }
    float gain;
    double decay;
    Noise noise;
    synth::OnePole low1, low2;
    synth::Decay fall;
    synth::Pan pan{0.3f};
};

struct Crash {
    explicit Crash(float g) : gain(g), fall(0.5) {
        low.set_cutoff(4000);
        air.set_cutoff(11000);
    }
    size_t length() const { return synth::frames_of(2.4); }
    void frame(Bus& bus, size_t k, size_t i) {
        const float v = air.lowpass(low.highpass(noise.next())) * onset(i, 0.002) * fall.next() * gain;
        bus.add(k, v * pan.left, v * pan.right);
    }
    float gain;
    Noise noise{0xc7a5};
    synth::OnePole low, air;
    synth::Decay fall;
    synth::Pan pan{-0.35f};
};

constexpr Envelope kBassEnvelope{0.003, 0.22, 0.55f, 0.018};

struct BassNote {
    BassNote(size_t held, int pitch, float g)
        : held_frames(held), gain(g), saw(synth::note_hz(pitch)), pulse(synth::note_hz(pitch + 0.07)),
          level(kBassEnvelope, seconds(held)) {}
    size_t length() const { return held_frames + synth::frames_of(kBassEnvelope.tail()); }
    void frame(Bus& bus, size_t k, size_t i) {
        if (i % 16 == 0) filter.set(220.0 + 1700.0 * std::exp(-seconds(i) / 0.07), 1.3);
        const float v = filter.lowpass(0.6f * saw.saw() + 0.4f * pulse.square(0.5f)) * level.next() * gain;
        bus.add(k, v, v);
    }
    size_t held_frames;
    float gain;
    Osc saw, pulse;
    synth::Svf filter;
    synth::EnvelopeRun level;
};

constexpr Envelope kArpEnvelope{0.002, 0.085, 0.0f, 0.03};
constexpr double kArpHeld = static_cast<double>(kStep - kStep / 5) / kRate;

struct ArpNote {
    ArpNote(int pitch, float pan_to, float g) : gain(g), osc(synth::note_hz(pitch)), level(kArpEnvelope, kArpHeld), pan(pan_to) {
        soft.set_cutoff(4200);
    }
    size_t length() const { return synth::frames_of(kArpHeld + kArpEnvelope.tail()); }
    void frame(Bus& bus, size_t k, size_t) {
        const float v = soft.lowpass(osc.square(0.25f)) * level.next() * gain;
        bus.add(k, v * pan.left, v * pan.right);
        bus.send(k, 0.5f * v * pan.left, 0.5f * v * pan.right);
    }
    float gain;
    Osc osc;
    synth::OnePole soft;
    synth::EnvelopeRun level;
    synth::Pan pan;
};

constexpr Envelope kStabEnvelope{0.004, 0.11, 0.0f, 0.04};
constexpr double kStabHeld = static_cast<double>(kStep) / kRate;

// One voice of a stab's chord: two detuned saws spread across the sides.
struct StabVoice {
    StabVoice(int pitch, float g)
        : gain(g), a(synth::note_hz(pitch - 0.07), 0.1), b(synth::note_hz(pitch + 0.07), 0.6),
          level(kStabEnvelope, kStabHeld) {
        fa.set(2400, 0.8);
        fb.set(2400, 0.8);
    }
    size_t length() const { return synth::frames_of(kStabHeld + kStabEnvelope.tail()); }
    void frame(Bus& bus, size_t k, size_t) {
        const float e = level.next() * gain;
        const float l = fa.lowpass(a.saw()) * e;
        const float r = fb.lowpass(b.saw()) * e;
        bus.add(k, 0.8f * l + 0.2f * r, 0.2f * l + 0.8f * r);
    }
    float gain;
    Osc a, b;
    synth::Svf fa, fb;
    synth::EnvelopeRun level;
};

constexpr Envelope kLeadEnvelope{0.008, 0.3, 0.7f, 0.06};

struct LeadNote {
    explicit LeadNote(const Note& note)
        : held(seconds(static_cast<size_t>(note.length) * kStep - kStep / 6)), hz(synth::note_hz(note.pitch)),
          square(hz), tri(hz), level(kLeadEnvelope, held) {
        soft.set_cutoff(5200);
    }
    size_t length() const { return synth::frames_of(held + kLeadEnvelope.tail()); }
    void frame(Bus& bus, size_t k, size_t i) {
        if (i % 32 == 0) {
            // Vibrato comes in only on held notes, as a singer's would.
            const double s = seconds(i);
            const double depth = std::clamp((s - 0.14) / 0.2, 0.0, 1.0) * 0.18;
            const double f = hz * std::exp2(depth * std::sin(2 * std::numbers::pi * 5.5 * s) / 12.0);
            square.set_hz(f);
            tri.set_hz(f);
        }
        const float v = soft.lowpass(0.35f * square.square(0.5f) + 0.65f * tri.triangle()) * level.next() * 0.42f;
        bus.add(k, v * pan.left, v * pan.right);
        bus.send(k, 0.6f * v * pan.left, 0.6f * v * pan.right);
    }
    double held, hz;
    Osc square, tri;
    synth::OnePole soft;
    synth::EnvelopeRun level;
    synth::Pan pan{0.05f};
};

using Sound = std::variant<Kick, Snare, Hat, Crash, BassNote, ArpNote, StabVoice, LeadNote>;

struct Cue {
    size_t at;      // frame of the loop it starts on
    size_t length;  // frames it sounds for
    Sound sound;
};

// ---- The score ----------------------------------------------------------------

struct Score {
    std::vector<Cue> cues;  // by starting frame
    size_t most_at_once = 0;

    template <class S>
    void cue(size_t at, S sound) {
        const size_t length = sound.length();
        cues.push_back({at, length, Sound(std::move(sound))});
    }
};

void drums(Score& s) {
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const bool intro = bar < 4;
        const bool fill = bar == kMusicBars - 1;
        for (int beat = 0; beat < 4; ++beat) s.cue(at_step(bar, beat * 4), Kick(0.62f));
        s.cue(at_step(bar, 4), Snare(0.55f, 0x51u + static_cast<uint32_t>(bar)));
        s.cue(at_step(bar, 12), Snare(fill ? 0.45f : 0.55f, 0x77u + static_cast<uint32_t>(bar)));
        for (int step = 0; step < 16; ++step) {
            const uint32_t seed = 0x1000u + static_cast<uint32_t>(bar * 16 + step);
            if (step % 4 == 2) {
                const bool open = step == 14 && bar % 2 == 1 && !fill;
                s.cue(at_step(bar, step), Hat(open ? 0.16f : 0.2f, open ? 0.09 : 0.014, seed));
            } else if (!intro && step % 2 == 1) {
                s.cue(at_step(bar, step), Hat(0.08f, 0.01, seed));
            }
        }
        if (fill)
            for (int step = 8; step < 16; ++step)
                if (step != 12)
                    s.cue(at_step(bar, step),
                          Snare(0.2f + 0.045f * static_cast<float>(step - 8), 0x900u + static_cast<uint32_t>(step)));
    }
    s.cue(at_step(0, 0), Crash(0.22f));
    s.cue(at_step(8, 0), Crash(0.2f));
}

void bass(Score& s) {
    // Octave bounce on the eighths, the fifth on beat 4 for lift.
    constexpr int kPattern[8] = {0, 12, 0, 12, 0, 12, 7, 12};
    for (int bar = 0; bar < kMusicBars; ++bar)
        for (int eighth = 0; eighth < 8; ++eighth)
            s.cue(at_step(bar, eighth * 2), BassNote(kStep * 2 - kStep / 3, kBars[bar].bass + kPattern[eighth], 0.5f));
}

void arpeggio(Score& s) {
    constexpr int kWalk[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1};
    for (int bar = 0; bar < kMusicBars; ++bar)
        for (int step = 0; step < 16; ++step)
            s.cue(at_step(bar, step), ArpNote(kBars[bar].arp[kWalk[step]], step % 2 ? 0.45f : -0.45f,
                                              step % 4 == 0 ? 0.2f : 0.15f));
}

void stabs(Score& s) {
    for (int bar = 4; bar < kMusicBars; ++bar)
        for (int beat = 0; beat < 4; ++beat)
            for (int pitch : kBars[bar].triad) s.cue(at_step(bar, beat * 4 + 2), StabVoice(pitch, 0.12f));
}

std::shared_ptr<const Score> write_score() {
    auto s = std::make_shared<Score>();
    drums(*s);
    bass(*s);
    arpeggio(*s);
    stabs(*s);
    for (const Note& note : kTune) s->cue(at_step(note.bar, note.step), LeadNote(note));
    std::stable_sort(s->cues.begin(), s->cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    // What sounds at once, a tail that runs into the next time round
    // included: the room the stream keeps so that it never allocates.
    // A sound is let go at the end of the block it ends in, so it is
    // counted a block longer.
    std::vector<size_t> ends;
    const size_t loop = kBar * kMusicBars;
    for (const Cue& c : s->cues) {
        std::erase_if(ends, [&](size_t end) { return end + synth::kBlock <= c.at; });
        ends.push_back(c.at + c.length);
        s->most_at_once = std::max(s->most_at_once, ends.size());
    }
    size_t wrapped = 0;
    for (size_t end : ends) wrapped += end > loop ? 1 : 0;
    s->most_at_once += wrapped;
    return s;
}

// ---- Playing it ---------------------------------------------------------------

// The level a stream plays at: known when the stream is made, or (a host
// that measures it in slices) later, the stream keeping time in silence
// until then. Written once, before known is set.
struct Level {
    float gain = 0;
    float centre[2] = {0, 0};
    std::atomic<bool> known{false};
};

// The loop from its first frame on, time round after time round, centred on
// zero and scaled by its level's gain.
class MusicStream final : public zel::AudioStream {
public:
    MusicStream(std::shared_ptr<const Score> score, std::shared_ptr<const Level> level)
        : score_(std::move(score)), echo_(3 * kStep, 0.38f, 0.55f, 3500), level_(std::move(level)) {
        playing_.reserve(score_->most_at_once + 8);
    }

    void read(float* out, size_t frames) override {
        const bool known = level_->known.load(std::memory_order_acquire);
        const float gain = known ? level_->gain : 0.0f;
        const float centre[2] = {known ? level_->centre[0] : 0.0f, known ? level_->centre[1] : 0.0f};
        while (frames > 0) {
            const size_t n = std::min(frames, synth::kBlock);
            render(n);
            for (size_t k = 0; k < n; ++k) {
                out[2 * k] = (bus_.left[k] - centre[0]) * gain;
                out[2 * k + 1] = (bus_.right[k] - centre[1]) * gain;
            }
            out += 2 * n;
            frames -= n;
        }
    }

    // The next frames of the raw mix into bus_.
    void render(size_t frames) {
        bus_.clear(frames);
        const std::vector<Cue>& cues = score_->cues;
        const size_t loop = kBar * kMusicBars;
        for (;;) {
            if (next_ == cues.size()) {
                next_ = 0;
                round_start_ += loop;
            }
            const uint64_t at = round_start_ + cues[next_].at;
            if (at >= frame_ + frames) break;
            playing_.push_back({cues[next_].sound, 0, cues[next_].length});
            run(playing_.back(), static_cast<size_t>(at - frame_), frames);
            ++next_;
        }
        // Those that started in this block have had theirs already.
        for (size_t p = 0; p < playing_.size();) {
            Playing& v = playing_[p];
            if (!v.fresh) run(v, 0, frames);
            v.fresh = false;
            if (v.done < v.length) {
                ++p;
                continue;
            }
            v = playing_.back();
            playing_.pop_back();
        }
        echo_.run(bus_, frames);
        frame_ += frames;
    }

    const Bus& bus() const { return bus_; }

private:
    struct Playing {
        Sound sound;
        size_t done;    // frames made
        size_t length;
        bool fresh = true;
    };

    void run(Playing& v, size_t from, size_t frames) {
        std::visit(
            [&](auto& sound) {
                for (size_t k = from; k < frames && v.done < v.length; ++k, ++v.done) sound.frame(bus_, k, v.done);
            },
            v.sound);
    }

    std::shared_ptr<const Score> score_;
    std::vector<Playing> playing_;
    synth::PingPong echo_;
    Bus bus_;
    uint64_t frame_ = 0;        // of the stream, across times round
    uint64_t round_start_ = 0;  // the stream's frame of this time round's first
    size_t next_ = 0;           // the next cue to start
    std::shared_ptr<const Level> level_;
};

// The score and the level it plays at, worked out once: a clip the store
// lets go of between runs is made again for nothing.
struct Measured {
    std::shared_ptr<const Score> score;
    float gain = 0;
    float centre[2] = {0, 0};
};

// One time round as it sounds once it has come round: past the first
// seconds, whose tails the previous time round would have carried in. Its
// offset and its peak set the level every stream plays at. Worked through
// a slice at a time, in the same blocks however it is sliced.
class Measuring {
public:
    explicit Measuring(std::shared_ptr<const Score> score = write_score())
        : score_(std::move(score)), probe_(score_, std::make_shared<Level>()) {}

    // Plays on by at least frames (whole blocks); true once the time round is through.
    bool advance(size_t frames) {
        const size_t loop = kBar * kMusicBars, settled = synth::frames_of(4.0);
        for (size_t done = 0; made_ < settled + loop && done < frames;) {
            const size_t n = std::min(synth::kBlock, settled + loop - made_);
            probe_.render(n);
            for (size_t k = 0; k < n; ++k, ++made_) {
                if (made_ < settled) continue;
                const float v[2] = {probe_.bus().left[k], probe_.bus().right[k]};
                for (int c = 0; c < 2; ++c) {
                    sum_[c] += v[c];
                    low_[c] = std::min(low_[c], v[c]);
                    high_[c] = std::max(high_[c], v[c]);
                }
            }
            done += n;
        }
        return made_ >= settled + loop;
    }

    Measured result() const {
        Measured m;
        m.score = score_;
        float peak = 0;
        for (int c = 0; c < 2; ++c) {
            m.centre[c] = static_cast<float>(sum_[c] / static_cast<double>(kBar * kMusicBars));
            peak = std::max({peak, high_[c] - m.centre[c], m.centre[c] - low_[c]});
        }
        m.gain = peak > 0 ? kMusicPeak / peak : 0.0f;
        return m;
    }
    const std::shared_ptr<const Score>& score() const { return score_; }

private:
    std::shared_ptr<const Score> score_;
    MusicStream probe_;
    size_t made_ = 0;
    double sum_[2] = {0, 0};
    float low_[2] = {0, 0}, high_[2] = {0, 0};
};

void publish(Level& level, const Measured& m) {
    level.gain = m.gain;
    level.centre[0] = m.centre[0];
    level.centre[1] = m.centre[1];
    level.known.store(true, std::memory_order_release);
}

// The score and its level, once per process. The level is worked out on a
// thread of its own when the host asks ahead (prepare_run_music), so that
// neither the first frame nor the run's start waits for a time round of
// synthesis (music made meanwhile keeps time in silence); else by whoever
// needs it first.
struct Ahead {
    std::shared_ptr<const Score> score;
    std::shared_ptr<Level> level;
    std::shared_future<void> measured;
};
Ahead& ahead(std::launch how) {
    static std::mutex mutex;
    static Ahead made;
    std::lock_guard lock(mutex);
    if (!made.measured.valid()) {
        made.score = write_score();
        made.level = std::make_shared<Level>();
        const bool own_thread = how == std::launch::async;
        made.measured = std::async(how, [score = made.score, level = made.level, own_thread] {
#ifdef __linux__
            // Behind the first frame's shader compiles and the game's own
            // thread: the level is only needed once the music is heard.
            if (own_thread) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#else
            (void)own_thread;
#endif
            Measuring m(score);
            while (!m.advance(std::numeric_limits<size_t>::max())) {
            }
            publish(*level, m.result());
        }).share();
    }
    return made;
}

// The level measured in slices (measure_run_music_in_slices), once begun;
// main thread only.
struct Sliced {
    Measuring measuring;
    std::shared_ptr<Level> level = std::make_shared<Level>();
};
std::unique_ptr<Sliced>& sliced() {
    static std::unique_ptr<Sliced> s;
    return s;
}

std::shared_ptr<zel::AudioClip> music_clip(std::shared_ptr<const Score> score, std::shared_ptr<const Level> level) {
    return zel::AudioClip::streamed(kBar * kMusicBars, 2, kRate, [score = std::move(score), level = std::move(level)] {
        return std::make_unique<MusicStream>(score, level);
    });
}

}  // namespace

void prepare_run_music() { ahead(std::launch::async); }

void wait_for_run_music() { ahead(std::launch::deferred).measured.wait(); }

bool measure_run_music_in_slices(size_t frames) {
    auto& s = sliced();
    if (!s) s = std::make_unique<Sliced>();
    if (s->level->known.load(std::memory_order_acquire)) return true;
    if (!s->measuring.advance(frames)) return false;
    publish(*s->level, s->measuring.result());
    return true;
}

std::shared_ptr<zel::AudioClip> run_music() {
    if (const auto& s = sliced()) return music_clip(s->measuring.score(), s->level);
    const Ahead& a = ahead(std::launch::deferred);
    // Nobody asked ahead: worked out here, before the music first plays.
    if (a.measured.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) a.measured.wait();
    return music_clip(a.score, a.level);
}

}  // namespace sounds
