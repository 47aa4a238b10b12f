/*
 * Names numbered screenshots and writes RGBA pixels out as PNG files. next_screenshot_path() reads
 * the numbers in a folder back through screenshot_number() and builds the next name with
 * screenshot_name(), so those two must agree on the shape of a name. write_png() lets stb encode
 * into a temporary file through append_to_file() and renames it only once everything has reached
 * the file.
 */
#include "app/window/screenshot.h"

#include <cstdio>
#include <system_error>

#include "platform/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace app::window {
namespace {

constexpr const char* kPrefix = "screenshot-";
constexpr const char* kSuffix = ".png";

struct Sink {
    std::FILE* file;
    // The callback stb calls returns nothing, so a short write is remembered here and checked when
    // encoding is over.
    bool failed = false;
};

void append_to_file(void* context, void* data, int size) {
    auto* sink = static_cast<Sink*>(context);
    if (std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size)) sink->failed = true;
}

}  // namespace

std::string screenshot_name(int number) {
    char buf[32];
    // Four is the least width, not a limit: 7 becomes 0007 and 12345 stays as it is. The buffer
    // has room for the longest int.
    std::snprintf(buf, sizeof buf, "%s%04d%s", kPrefix, number, kSuffix);
    return buf;
}

std::optional<int> screenshot_number(const std::string& name) {
    const std::string prefix = kPrefix, suffix = kSuffix;
    if (name.size() < prefix.size() + suffix.size() + 4) return std::nullopt;
    if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits reach 999999999 at most, which fits an int; a longer number could overflow in
    // the loop below.
    if (digits.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // Only the names screenshot_name() makes: at least four digits, padded
    // with zeros to four and never beyond.
    if (digits.size() < 4 || (digits.size() > 4 && digits[0] == '0')) return std::nullopt;
    return n;
}

std::filesystem::path next_screenshot_path(const std::filesystem::path& dir) {
    int highest = 0;
    std::error_code ec;
    // An error while opening or stepping ends the loop, and the highest number seen so far counts.
    // Only names are looked at, and a leftover ".part" file fails the suffix test.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (auto n = screenshot_number(it->path().filename().string())) highest = std::max(highest, *n);
    }
    return dir / screenshot_name(highest + 1);
}

bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The encoder gets a bare pointer and would read past a short buffer, so the size must match
    // exactly: 2x2 pixels need 16 bytes.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        zel::log::error("screenshot: " + std::to_string(rgba.size()) + " bytes are not a " + std::to_string(width) +
                        "x" + std::to_string(height) + " RGBA image");
        return false;
    }
    // The temporary file lies beside the target, so the rename stays within one folder.
    std::filesystem::path tmp = path;
    tmp += ".part";
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    if (!out) {
        zel::log::error("screenshot: cannot write " + tmp.string());
        return false;
    }
    Sink sink{out};
    const int ok = stbi_write_png_to_func(append_to_file, &sink, width, height, 4, rgba.data(), width * 4);
    // fwrite() may only fill a buffer, so a full disk can show up as late as the flush or the
    // close. The close stands on its own line so that it also happens after a failed write.
    const bool written = ok != 0 && !sink.failed && std::fflush(out) == 0;
    const bool closed = std::fclose(out) == 0;
    std::error_code ec;
    if (!written || !closed) {
        std::filesystem::remove(tmp, ec);
        zel::log::error("screenshot: writing " + path.string() + " failed");
        return false;
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        zel::log::error("screenshot: cannot put " + path.string() + " in place: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace app::window
