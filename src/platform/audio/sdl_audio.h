#pragma once
// Sound on the default SDL2 device, mixed by our own mixer (platform/mixer.h).
//
// The window host calls install_sdl_audio() once, before its first frame, and
// shutdown_sdl_audio() before SDL_Quit. Headless runs call neither and keep
// the silent output. The device's callback only ever reads the mixer; every
// main-thread call on the output stays as cheap as with the silent one.
namespace zel {

// Opens the default playback device (float32 stereo, 48 kHz asked for; the
// device's own rate is taken) and installs an output that plays into it.
// Starts the audio subsystem itself when SDL_Init left it out. On any failure
// a warning is logged, the current output stays, and the result is false.
bool install_sdl_audio();

// Holds the device (true) or lets it play on (false), for a game that left
// the screen: while held, the callback stops pulling the mixer, so the music
// takes up where it was. Does nothing while the SDL output is not installed.
void pause_sdl_audio(bool paused);

// Closes the device and puts a silent output back, if the SDL output is the
// one installed. Safe to call when install_sdl_audio failed or never ran.
void shutdown_sdl_audio();

}  // namespace zel
