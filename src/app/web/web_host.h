#pragma once
// zelvrin in a web page: WebGL 2 on the page's canvas, which fills the page
// and follows its size and pixel ratio; the frame loop at the browser's
// pace (requestAnimationFrame); touch, mouse and keys; the page's back
// navigation as the back key; the saves in IndexedDB; Web Audio from the
// first tap or key.
#include <string>
#include <vector>

#include "app/Options.h"

namespace app::web {

// Opens the canvas's context and reads the saves in; the game starts once
// they are there, and runs from the browser's frames. Returns at once.
void run_web(Options options);

// Where the saves live in the page's file system (IndexedDB behind it).
std::string options_data_dir();
// The browser's preferred languages (navigator.languages), best first.
std::vector<std::string> browser_languages();

}  // namespace app::web
