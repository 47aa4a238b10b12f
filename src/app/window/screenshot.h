#pragma once
// PNG files of frames: the numbered ones F12 saves, the one --screenshot
// asks for, and the icon.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::window {

// "screenshot-0001.png" and up. A name's number is read back only from names
// of exactly this shape.
std::string screenshot_name(int number);
std::optional<int> screenshot_number(const std::string& file_name);

// The next free numbered file in dir: one past the highest number there, so
// a deleted shot in the middle is never overwritten by a later one. A folder
// that is missing or unreadable counts as empty.
std::filesystem::path next_screenshot_path(const std::filesystem::path& dir);

// Writes RGBA8 pixels, top row first, as a PNG. Goes through a temporary file
// and a rename, so a reader never sees half an image. False (logged) when the
// sizes do not match the pixels or the file cannot be written.
bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace app::window
