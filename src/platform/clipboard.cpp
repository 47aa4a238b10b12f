/*
 * Keeps one process-wide record of the writer, the sharer and the last text taken. Without a
 * sharer, sharing falls back to copying and answers before it returns.
 */
#include "platform/clipboard.h"

namespace zel {
namespace {

struct Clipboard {
    ClipboardWriter writer;
    Sharer sharer;
    std::string last;
};

Clipboard& clipboard() {
    static Clipboard c;
    return c;
}

}  // namespace

void set_clipboard_writer(ClipboardWriter writer) { clipboard().writer = std::move(writer); }

bool copy_to_clipboard(const std::string& text) {
    Clipboard& c = clipboard();
    // A refusal leaves the last text as it was.
    if (c.writer && !c.writer(text)) return false;
    c.last = text;
    return true;
}

void set_sharer(Sharer sharer) { clipboard().sharer = std::move(sharer); }

void share_text(const std::string& text, std::function<void(Handed)> done) {
    Clipboard& c = clipboard();
    if (!c.sharer) {
        done(copy_to_clipboard(text) ? Handed::Copied : Handed::Refused);
        return;
    }
    // The text is captured by value, since the answer may come after the caller's string is gone.
    c.sharer(text, [text, done = std::move(done)](Handed how) {
        // Recorded before done runs, so done already sees it in last_copied().
        if (how == Handed::Copied || how == Handed::Shared) clipboard().last = text;
        done(how);
    });
}

const std::string& last_copied() { return clipboard().last; }

}  // namespace zel
