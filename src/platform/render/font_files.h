#pragma once
// Which font files the interface's texts are drawn with. On the desktop the
// faces are found the way the desktop finds them, through fontconfig: the
// family the game is laid out in first, then any scalable face that covers
// the game's text (sans faces first, as the system's aliases rank them). The
// browser build has no fontconfig and reads the faces it packs at
// kDefaultFontDir.
#include <string>
#include <vector>

namespace zel::render {

// The family the interface is laid out in, asked for first.
inline constexpr const char* kFontFamily = "DejaVu Sans";
// Where Debian keeps that family; the browser build packs its faces here.
inline constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
// The browser build's Chinese face: the glyphs the game's texts use, cut
// from a Debian CJK face at build time and packed beside the others.
inline constexpr const char* kChineseSubsetFile = "ZelvrinChinese.ttf";
// A folder of font files searched before the system's fonts (the command
// line's --font-dir wins over it).
inline constexpr const char* kFontDirEnv = "ZELVRIN_FONT_DIR";

struct FontFile {
    std::string path;
    int index = 0;  // the face's number inside a collection (.ttc)
    std::string family;
};

// Candidates in the order they are worth trying: the first that stb_truetype
// reads is used.
struct FontFiles {
    std::vector<FontFile> regular;
    std::vector<FontFile> bold;  // may be empty: bold then draws with the regular face
    // A face for the characters the family lacks: Simplified Chinese. May
    // be empty: those characters then draw as the missing-glyph box.
    std::vector<FontFile> fallback;
    bool empty() const { return regular.empty(); }
};

// The faces in dir when it is given (every font file in it and below, whatever
// its name), else the system's. Never logs; an empty result means no usable
// face.
FontFiles find_font_files(const std::string& dir = {});

// The folder the player named for fonts: option when not empty, else
// $ZELVRIN_FONT_DIR, else empty (the system's fonts).
std::string font_dir_override(const std::string& option = {});

}  // namespace zel::render
