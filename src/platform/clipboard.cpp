/*
 * Keeps the writer and the last accepted text in one function-local static, built on first use.
 */
#include "platform/clipboard.h"

namespace zel {
namespace {

struct Clipboard {
    ClipboardWriter writer;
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
    // A refused write returns before the store, so last_copied() still gives the earlier text.
    if (c.writer && !c.writer(text)) return false;
    c.last = text;
    return true;
}

const std::string& last_copied() { return clipboard().last; }

}  // namespace zel
