/*
 * Times sounds on the host clock and lets scene components start and stop them. An AudioSource
 * keeps its settings and a voice id, while the installed output holds the voices.
 * SilentAudioOutput stores an anchor for each voice, a time and the clip position at that time,
 * and works out position and end from it when asked, so no per-frame update is needed. The voice
 * calls take the mutex, and the private helpers rely on their caller holding it.
 */
#include "platform/audio_output.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace zel {
namespace {

// Float clocks add up 1/60 s steps with rounding: a voice whose length has
// been reached to within this counts as ended.
constexpr double kEndSlack = 1e-9;

// NaN is caught first because comparisons with it are false, so clamping would not bring it into
// range. It becomes silence here and normal speed for the pitch.
float clamp_volume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
float clamp_pitch(float p) { return std::isnan(p) ? 1.0f : std::clamp(p, 0.0f, 3.0f); }

VoiceSettings clamped(VoiceSettings s) {
    s.volume = clamp_volume(s.volume);
    s.pitch = clamp_pitch(s.pitch);
    return s;
}

std::unique_ptr<AudioOutput>& installed_output() {
    static std::unique_ptr<AudioOutput> output;
    return output;
}

// At 5 s unwrapped in a 2 s clip, a loop is at 1 s and a one-shot stays at 2 s.
double clip_position(double length, bool loop, double unwrapped) {
    if (length <= 0) return 0;
    return loop ? std::fmod(unwrapped, length) : std::min(unwrapped, length);
}

}  // namespace

// ---- AudioClip --------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::silent(double length_seconds) {
    std::shared_ptr<AudioClip> clip(new AudioClip);
    // NaN and infinite lengths become 0, which keeps the later position arithmetic finite.
    clip->length_ = std::isfinite(length_seconds) ? std::max(0.0, length_seconds) : 0.0;
    return clip;
}

namespace {
bool playable_format(int channels, int sample_rate) {
    if (channels != 1 && channels != 2) {
        log::error("AudioClip: " + std::to_string(channels) + " channels (only mono and stereo play)");
        return false;
    }
    if (sample_rate <= 0) {
        log::error("AudioClip: sample rate " + std::to_string(sample_rate));
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::from_samples(std::vector<float> samples, int channels, int sample_rate) {
    if (!playable_format(channels, sample_rate)) return nullptr;
    // Five samples in stereo are refused; in mono any count passes.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        log::error("AudioClip: " + std::to_string(samples.size()) + " samples are not whole stereo frames");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->channels_ = channels;
    clip->sample_rate_ = sample_rate;
    clip->frames_ = samples.size() / static_cast<size_t>(channels);
    clip->samples_ = std::move(samples);
    clip->length_ = static_cast<double>(clip->frames_) / sample_rate;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::streamed(size_t frames, int channels, int sample_rate, StreamOpener open) {
    if (!playable_format(channels, sample_rate)) return nullptr;
    if (frames == 0 || !open) {
        log::error("AudioClip: a stream needs frames and a way to open it");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->channels_ = channels;
    clip->sample_rate_ = sample_rate;
    clip->frames_ = frames;
    clip->open_ = std::move(open);
    clip->length_ = static_cast<double>(frames) / sample_rate;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::deferred(double length_seconds, std::function<std::shared_ptr<AudioClip>()> make) {
    std::shared_ptr<AudioClip> clip = silent(length_seconds);
    clip->make_ = std::move(make);
    return clip;
}

void AudioClip::prepare() const {
    if (!make_) return;
    // The maker is taken out and cleared before it runs, so it runs once even if it fails, and a
    // nested prepare() returns at once.
    const auto make = std::move(make_);
    make_ = nullptr;
    const std::shared_ptr<AudioClip> made = make();
    if (!made || !made->audible()) {
        log::warning("AudioClip: '" + name + "' could not be made; it plays as silence");
        return;
    }
    channels_ = made->channels_;
    sample_rate_ = made->sample_rate_;
    frames_ = made->frames_;
    // Samples are moved, not copied, which empties the made clip; make should hand over one that
    // nothing else plays.
    samples_ = std::move(made->samples_);
    open_ = std::move(made->open_);
    length_ = made->length_;
}

float AudioClip::sample(size_t frame, int channel) const {
    if (frame >= frames() || channel < 0 || samples_.empty()) return 0;
    // Mono reads its one channel for any request, and a channel past the last reads the last. In
    // stereo, frame 3 channel 1 is sample 7.
    const int c = channels_ == 1 ? 0 : std::min(channel, channels_ - 1);
    return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
}

// ---- AudioOutput ------------------------------------------------------------

VoiceId AudioOutput::next_voice_id() {
    static std::atomic<VoiceId> last{0};
    VoiceId id = ++last;
    // The counter may wrap round to 0, which means no voice, so that value is skipped.
    if (id == 0) id = ++last;
    return id;
}

AudioOutput& audio_output() {
    auto& out = installed_output();
    if (!out) out = std::make_unique<SilentAudioOutput>();
    return *out;
}

std::unique_ptr<AudioOutput> set_audio_output(std::unique_ptr<AudioOutput> output) {
    auto previous = std::move(installed_output());
    // Null is replaced at once, so the slot is filled again before the previous output goes to the
    // caller.
    installed_output() = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
    return previous;
}

// ---- SilentAudioOutput ------------------------------------------------------

double SilentAudioOutput::now() const {
    const double host = time().unscaled_time;
    // The first reading only sets the starting point. Host times 10, 12, 0, 1 give clock values 0,
    // 2, 2, 3: the step back adds nothing and counting resumes from the new host time.
    if (!seen_host_) {
        seen_host_ = true;
        last_host_time_ = host;
    }
    if (host >= last_host_time_) clock_ += host - last_host_time_;
    last_host_time_ = host;
    return clock_;
}

// Position before looping or clamping to the clip. Anchored at time 4 and position 1 with pitch 2,
// time 5.5 gives 1 + 1.5 * 2 = 4. Before the anchor time it stays at the anchor position.
double SilentAudioOutput::unwrapped_position(const Voice& v, double t) const {
    return v.anchor_position + std::max(0.0, t - v.anchor_time) * v.settings.pitch;
}

// The delay is tested first, so even an empty clip counts as playing until its delay is over. An
// empty clip then ends even when looping, and a pitch of 0 holds a longer one-shot unfinished.
bool SilentAudioOutput::finished(const Voice& v, double t) const {
    if (t < v.anchor_time) return false;  // still waiting out its delay
    const double length = v.clip->length();
    if (length <= 0) return true;
    if (v.settings.loop) return false;
    return unwrapped_position(v, t) + kEndSlack >= length;
}

// Moves the anchor to t without changing the audible position. A voice still in its delay keeps
// its future anchor, or the delay would be cut short.
void SilentAudioOutput::reanchor(Voice& v, double t) const {
    if (t <= v.anchor_time) return;
    double p = unwrapped_position(v, t);
    const double length = v.clip->length();
    // A 3 s loop at 7 s is anchored at 1 s; left at 7, it would count as finished the moment
    // looping is turned off.
    if (v.settings.loop && length > 0) p = std::fmod(p, length);
    v.anchor_position = p;
    v.anchor_time = t;
}

SilentAudioOutput::Voice* SilentAudioOutput::find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const SilentAudioOutput::Voice* SilentAudioOutput::find(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

// Runs only from play(), so ended voices can linger in the list and the queries must test
// finished() themselves.
void SilentAudioOutput::prune(double t) {
    std::erase_if(voices_, [&](const Voice& v) { return finished(v, t); });
}

VoiceId SilentAudioOutput::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double delay) {
    if (!clip) return 0;
    std::lock_guard lock(mutex_);
    const double t = now();
    prune(t);
    // A negative, NaN or infinite delay starts the voice now.
    const double wait = std::isfinite(delay) ? std::max(0.0, delay) : 0.0;
    Voice v{next_voice_id(), std::move(clip), clamped(settings), t + wait, 0.0};
    voices_.push_back(v);
    return v.id;
}

void SilentAudioOutput::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

void SilentAudioOutput::set_volume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->settings.volume = clamp_volume(volume);
}

void SilentAudioOutput::set_pitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        // Time already played must be counted at the old pitch. Without this, going from pitch 1
        // to 2 after 2 s would jump the position to 4 s.
        reanchor(*v, now());
        v->settings.pitch = clamp_pitch(pitch);
    }
}

void SilentAudioOutput::set_loop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    const double t = now();
    Voice* v = find(id);
    // An ended voice may still be listed, and turning its loop on must not bring it back.
    if (!v || finished(*v, t)) return;
    reanchor(*v, t);
    v->settings.loop = loop;
}

bool SilentAudioOutput::is_playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v && !finished(*v, now());
}

double SilentAudioOutput::position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const double t = now();
    const Voice* v = find(id);
    if (!v || finished(*v, t)) return 0;
    return clip_position(v->clip->length(), v->settings.loop, unwrapped_position(*v, t));
}

std::vector<VoiceSnapshot> SilentAudioOutput::voices() const {
    std::lock_guard lock(mutex_);
    const double t = now();
    std::vector<VoiceSnapshot> out;
    for (const Voice& v : voices_) {
        if (finished(v, t)) continue;
        out.push_back({v.id, v.clip, v.settings,
                       clip_position(v.clip->length(), v.settings.loop, unwrapped_position(v, t)),
                       t >= v.anchor_time});
    }
    return out;
}

void SilentAudioOutput::set_master_volume(float volume) {
    std::lock_guard lock(mutex_);
    master_volume_ = clamp_volume(volume);
}

float SilentAudioOutput::master_volume() const {
    std::lock_guard lock(mutex_);
    return master_volume_;
}

void SilentAudioOutput::mix(float* out, size_t frames, int channels, int /*sample_rate*/) {
    // Touches neither the clock nor the mutex, as the device thread may call it.
    if (out && channels > 0) std::fill(out, out + frames * static_cast<size_t>(channels), 0.0f);
}

// ---- AudioSource ------------------------------------------------------------

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip_ != clip) stop();
    clip_ = std::move(clip);
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    if (voice_) audio_output().set_loop(voice_, loop);
}

void AudioSource::set_volume(float volume) {
    volume_ = clamp_volume(volume);
    if (voice_) audio_output().set_volume(voice_, volume_);
}

void AudioSource::set_pitch(float pitch) {
    pitch_ = clamp_pitch(pitch);
    if (voice_) audio_output().set_pitch(voice_, pitch_);
}

void AudioSource::play() { begin(0); }

void AudioSource::play_delayed(float seconds) { begin(seconds); }

void AudioSource::begin(double delay) {
    // Comes before the checks, so a play that is then refused still cuts off the old voice.
    stop();
    if (!is_active_and_enabled()) {
        log::warning("AudioSource on '" + (game_object() ? game_object()->name() : std::string()) +
                     "' can't play while it is disabled");
        return;
    }
    if (!clip_) return;
    voice_ = audio_output().play(clip_, {volume_, pitch_, loop_}, delay);
}

void AudioSource::stop() {
    if (!voice_) return;
    audio_output().stop(voice_);
    // Clearing the id makes a repeated stop harmless, as when disabling is followed by
    // destruction.
    voice_ = 0;
}

bool AudioSource::is_playing() const { return voice_ && audio_output().is_playing(voice_); }

double AudioSource::time() const { return voice_ ? audio_output().position(voice_) : 0.0; }

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

// ---- AudioListener ----------------------------------------------------------

AudioListener* AudioListener::find(const World& world) {
    // With several listeners, the order of the roots decides first.
    for (GameObject* root : world.roots())
        for (AudioListener* l : root->get_components_in_children<AudioListener>())
            if (l->is_active_and_enabled()) return l;
    return nullptr;
}

}  // namespace zel
