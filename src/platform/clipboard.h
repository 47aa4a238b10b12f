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

// A host whose system answers later, or has a share sheet of its own (a
// browser), installs a sharer: it answers done once the system has said.
enum class Handed { Copied, Shared, Declined, Refused };
using Sharer = std::function<void(const std::string& text, std::function<void(Handed)> done)>;
void set_sharer(Sharer sharer);

// Hands text on for sharing: through the sharer when one is installed, else
// to the clipboard as copy_to_clipboard does. done may come frames later.
void share_text(const std::string& text, std::function<void(Handed)> done);

// The last text taken, for tests and headless runs.
const std::string& last_copied();

}  // namespace zel
