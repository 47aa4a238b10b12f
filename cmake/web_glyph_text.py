#!/usr/bin/env python3
"""Writes every character the game's sources can put on screen into one
text file, which pyftsubset then cuts the page's faces down to.

    web_glyph_text.py OUT SOURCE_DIR

The characters are those of every source file with C++ escapes decoded
(the catalogue spells arrows and stars as "\\xE2\\x86\\x90", "\\u2605"), so
each text in each language and each mark a view draws is in, whatever file
holds it. Printable ASCII and the Latin-1 and Latin Extended-A letters are
added on top: numbers, the placeholders' output and names a player types
in a Latin script all draw without a missing glyph."""

import os
import re
import sys

ESCAPED_BYTES = re.compile(r"(?:\\x[0-9a-fA-F]{2})+")
ESCAPED_POINT = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")
ALWAYS = [range(0x20, 0x7F), range(0xA0, 0x180)]


def decoded(text):
    def run(m):
        raw = bytes(int(m.group(0)[i + 2:i + 4], 16) for i in range(0, len(m.group(0)), 4))
        return raw.decode("utf-8", errors="ignore")

    def point(m):
        cp = int(m.group(1) or m.group(2), 16)
        return chr(cp) if cp <= 0x10FFFF and not 0xD800 <= cp < 0xE000 else ""

    return ESCAPED_POINT.sub(point, ESCAPED_BYTES.sub(run, text))


def main():
    out, source = sys.argv[1], sys.argv[2]
    chars = {chr(c) for r in ALWAYS for c in r}
    for folder, _, files in os.walk(source):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(decoded(f.read()))
    # Control characters and the byte order mark are no glyphs.
    text = "".join(sorted(c for c in chars if ord(c) >= 0x20 and c != "\ufeff" and c != "\x7f"))
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
