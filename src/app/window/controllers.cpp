/*
 * Keeps a list of open SDL controllers in step with device events and merges them into one
 * steering value and one rumble. open_ owns the handles: a removal closes one, close_all() the
 * rest, leaving the destructor nothing to close twice.
 */
#include "app/window/controllers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/input_map.h"
#include "platform/log.h"

namespace app::window {

Controllers::~Controllers() { close_all(); }

void Controllers::open_present() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // A made-up event sends devices already present through the same checks as newly plugged
        // ones.
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = i;
        on_event(e);
    }
}

void Controllers::on_event(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        const int index = e.cdevice.which;
        if (!SDL_IsGameController(index)) return;
        // An added event carries a device index, which can shift as devices come and go; the
        // instance id is stable, so duplicates are found by it.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        for (SDL_GameController* c : open_)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
        SDL_GameController* c = SDL_GameControllerOpen(index);
        if (!c) {
            zel::log::warning(std::string("controller: cannot open: ") + SDL_GetError());
            return;
        }
        open_.push_back(c);
        const char* name = SDL_GameControllerName(c);
        zel::log::info(std::string("controller: ") + (name ? name : "unnamed") + " connected");
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        const SDL_JoystickID id = e.cdevice.which;  // an instance id here
        auto it = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
        });
        // Nothing to close when the device was never opened, for example after a failed open.
        if (it == open_.end()) return;
        SDL_GameControllerClose(*it);
        open_.erase(it);
        zel::log::info("controller: disconnected");
    }
}

void Controllers::close_all() {
    for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
    open_.clear();
}

float Controllers::stick_x() const {
    float best = 0;
    for (SDL_GameController* c : open_) {
        const float v = stick_axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
        // Compares sizes but keeps the sign: -0.8 beats 0.5.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

bool Controllers::rumble(uint32_t ms, float strength) {
    // Clamped before the cast, as a value over 0xFFFF would wrap; 0.75 gives 49151.
    const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
    bool any = false;
    // No early exit, so one success does not keep the others from rumbling.
    for (SDL_GameController* c : open_)
        if (SDL_GameControllerRumble(c, level, level, ms) == 0) any = true;
    return any;
}

}  // namespace app::window
