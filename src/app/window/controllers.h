#pragma once
// The game controllers plugged in: opened as SDL reports them, read for the
// steering stick, the pad and the back button, and rumbled for vibrations.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace app::window {

class Controllers {
public:
    Controllers() = default;
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    // Opens every controller already plugged in (SDL also reports them as
    // added devices, which then changes nothing).
    void open_present();
    // SDL_CONTROLLERDEVICEADDED / REMOVED; other events are ignored.
    void on_event(const SDL_Event& e);
    void close_all();

    bool any() const { return !open_.empty(); }

    // The strongest push of any controller's left stick, in [-1, 1].
    float stick_x() const;

    // Rumbles every controller for ms milliseconds at strength 0..1; false
    // when no controller took it.
    bool rumble(uint32_t ms, float strength = 0.75f);

private:
    std::vector<SDL_GameController*> open_;
};

}  // namespace app::window
