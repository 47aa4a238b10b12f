#pragma once
// In sanitizer builds, keeps the OpenGL driver's libraries mapped until the
// process ends. The driver is unloaded when the last context goes, before
// the leak check runs, and the memory it keeps for good would then show up
// with no module name that a suppression could match. Call it once a
// context exists; elsewhere it does nothing.
namespace zel::render {

void keep_gl_driver_loaded();

}  // namespace zel::render
