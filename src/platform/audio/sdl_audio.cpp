#include "platform/audio/sdl_audio.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/mixer.h"

namespace zel {
namespace {

constexpr int kWantedRate = 48000;
// About 21 ms at 48 kHz: short enough that a tap is heard with the touch,
// long enough not to starve on a busy desktop.
constexpr Uint16 kWantedFrames = 1024;

class SdlAudioOutput final : public MixerAudioOutput {
public:
    // Null, with a warning, when no device opens.
    static std::unique_ptr<SdlAudioOutput> open();
    ~SdlAudioOutput() override;

    void set_paused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

private:
    SdlAudioOutput() = default;
    static void SDLCALL callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    int rate_ = kWantedRate;
    bool owns_subsystem_ = false;
};

void SDLCALL SdlAudioOutput::callback(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    const size_t frame_bytes = sizeof(float) * static_cast<size_t>(out->channels_);
    const size_t frames = static_cast<size_t>(bytes) / frame_bytes;
    out->mix(reinterpret_cast<float*>(stream), frames, out->channels_, out->rate_);
    const size_t used = frames * frame_bytes;
    if (used < static_cast<size_t>(bytes)) std::memset(stream + used, 0, static_cast<size_t>(bytes) - used);
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open() {
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::warning(std::string("Sound: no audio subsystem (") + SDL_GetError() + "); playing silently");
            return nullptr;
        }
        out->owns_subsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kWantedFrames;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // The format and the channel count stay ours (SDL converts if it must);
    // the rate and the block size are the device's, the mixer resamples.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (out->device_ == 0) {
        log::warning(std::string("Sound: the audio device did not open (") + SDL_GetError() + "); playing silently");
        return nullptr;  // the destructor gives the subsystem back
    }
    out->rate_ = have.freq;
    out->channels_ = have.channels;
    log::info("Sound: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " device at " +
              std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channels, " +
              std::to_string(have.samples) + " frames a block");
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing waits for a running callback, so the mixer outlives the device.
    if (device_) SDL_CloseAudioDevice(device_);
    if (owns_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

bool install_sdl_audio() {
    if (dynamic_cast<SdlAudioOutput*>(&audio_output())) return true;
    auto out = SdlAudioOutput::open();
    if (!out) return false;
    SdlAudioOutput* device = out.get();
    // The master level set so far carries over to the device.
    out->set_master_volume(audio_output().master_volume());
    set_audio_output(std::move(out));
    device->set_paused(false);
    return true;
}

void pause_sdl_audio(bool paused) {
    if (auto* device = dynamic_cast<SdlAudioOutput*>(&audio_output())) device->set_paused(paused);
}

void shutdown_sdl_audio() {
    if (dynamic_cast<SdlAudioOutput*>(&audio_output())) set_audio_output(nullptr);
}

}  // namespace zel
