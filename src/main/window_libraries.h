#pragma once
// The window's libraries (SDL2, Xlib, fontconfig) are opened the first time
// the program calls into one of them, not at start: a headless run never
// pays for loading SDL2 and the sixty libraries it pulls in.
namespace zelvrin_main {

// Opens them all now, so that a window start can say plainly what is
// missing; null when they are there, else the loader's reason.
const char* load_window_libraries();

}  // namespace zelvrin_main
