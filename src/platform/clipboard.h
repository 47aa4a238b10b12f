#pragma once
// The system clipboard. The window host installs a writer that hands the text
// to the desktop; without one (headless runs, tests) the text is only kept
// here. Main thread only.
#include <functional>
#include <string>

namespace zel {

// Gives the text to the system; false when it refused.
using ClipboardWriter = std::function<bool(const std::string&)>;

// The host's writer; null goes back to keeping the text here only.
void set_clipboard_writer(ClipboardWriter writer);

// Copies text: true when the system (or, without one, this store) took it.
bool copy_to_clipboard(const std::string& text);

// The last text taken, for tests and headless runs.
const std::string& last_copied();

}  // namespace zel
