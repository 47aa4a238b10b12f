/*
 * Packs bytes into gzip format and unpacks them with zlib, while the string variants add a Base64
 * layer around the packed bytes. Both directions loop the same way: feed hands zlib more input
 * once the last slice is used up, and each pass appends up to 4 KiB of output until the stream
 * ends. Failures are logged and give nullopt, which is all that happens when ZELVRIN_NO_ZLIB is
 * defined.
 */
#include "engine/util/GZipUtil.h"

#ifndef ZELVRIN_NO_ZLIB

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "engine/util/Base64.h"
#include "platform/log.h"

namespace {

constexpr int kGzipWindow = 15 + 16;  // 32 KiB window, gzip wrapper
constexpr size_t kChunk = 4096;

// zlib does not set msg for every error, so the generic text for the code is the fallback.
void fail(std::string_view what, const z_stream& zs, int code) {
    std::string msg = zs.msg ? zs.msg : zError(code);
    zel::log::error("gzip " + std::string(what) + " failed: " + msg);
}

// zlib counts in 32-bit lengths; bigger inputs are fed in slices.
void feed(z_stream& zs, const uint8_t*& next, size_t& left) {
    // Refills only when zlib has consumed the previous slice; replacing next_in earlier would lose
    // unread bytes.
    if (zs.avail_in != 0 || left == 0) return;
    auto n = static_cast<uInt>(std::min<size_t>(left, UINT_MAX));
    zs.next_in = const_cast<Bytef*>(next);
    zs.avail_in = n;
    next += n;
    left -= n;
}

}  // namespace

std::optional<std::vector<uint8_t>> GZipUtil::Compress(std::span<const uint8_t> bytes) {
    z_stream zs{};
    int rc = deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        fail("compression", zs, rc);
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    const uint8_t* next = bytes.data();
    size_t left = bytes.size();
    uint8_t buf[kChunk];
    do {
        feed(zs, next, left);
        // left reaches zero once the last slice is handed over, so Z_FINISH accompanies that slice
        // and is repeated until Z_STREAM_END, as zlib requires. Empty input starts with Z_FINISH
        // and still produces a complete gzip stream.
        int flush = (left == 0) ? Z_FINISH : Z_NO_FLUSH;
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = deflate(&zs, flush);
        if (rc == Z_STREAM_ERROR) {
            fail("compression", zs, rc);
            deflateEnd(&zs);
            return std::nullopt;
        }
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
    } while (rc != Z_STREAM_END);
    deflateEnd(&zs);
    return out;
}

std::optional<std::vector<uint8_t>> GZipUtil::Decompress(std::span<const uint8_t> bytes, size_t maxOutput) {
    std::vector<uint8_t> out;
    // Empty input unpacks to empty output instead of failing as a truncated stream.
    if (bytes.empty()) return out;

    z_stream zs{};
    int rc = inflateInit2(&zs, kGzipWindow);
    if (rc != Z_OK) {
        fail("decompression", zs, rc);
        return std::nullopt;
    }
    const uint8_t* next = bytes.data();
    size_t left = bytes.size();
    uint8_t buf[kChunk];
    // Every failure after a successful inflateInit2 leaves through here, so the inflate state is
    // released exactly once.
    auto bail = [&](std::string_view reason) {
        zel::log::error("gzip decompression failed: " + std::string(reason));
        inflateEnd(&zs);
        return std::nullopt;
    };
    for (;;) {
        feed(zs, next, left);
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        size_t got = sizeof buf - zs.avail_out;
        // Checked before the bytes are appended, so out.size() never exceeds maxOutput and the
        // subtraction cannot wrap. With a limit of 10000 and 8192 bytes held, 1808 more are
        // accepted and 1809 refused.
        if (got > maxOutput - out.size()) return bail("output exceeds " + std::to_string(maxOutput) + " bytes");
        out.insert(out.end(), buf, buf + got);

        if (rc == Z_STREAM_END) {
            // A stream can end exactly at the edge of an input slice, so more input is fetched
            // before deciding that nothing follows.
            if (zs.avail_in == 0) feed(zs, next, left);
            if (zs.avail_in == 0) break;
            // Another member may follow; anything else is garbage we refuse to ignore.
            if (zs.avail_in < 2 || zs.next_in[0] != 0x1f || zs.next_in[1] != 0x8b)
                return bail("trailing bytes after the gzip stream");
            // The reset leaves next_in and avail_in alone, so decoding continues at the next
            // member's header. Its output joins the same buffer and counts toward the same limit.
            inflateReset(&zs);
            continue;
        }
        if (rc == Z_OK) continue;
        // With a fresh output buffer, no progress means the input ran out.
        if (rc == Z_BUF_ERROR) return bail("unexpected end of stream");
        std::string msg = zs.msg ? zs.msg : zError(rc);
        return bail(msg);
    }
    inflateEnd(&zs);
    return out;
}

std::optional<std::string> GZipUtil::CompressString(std::string_view text) {
    auto packed = Compress({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!packed) return std::nullopt;
    return Engine::Base64Encode(*packed);
}

// The limit applies to the unpacked bytes, not to the Base64 text or the packed data. An empty
// text decodes to no bytes and comes back as an empty string.
std::optional<std::string> GZipUtil::DecompressString(std::string_view text, size_t maxOutput) {
    auto packed = Engine::Base64Decode(text);
    if (!packed) {
        zel::log::error("gzip string is not valid Base64");
        return std::nullopt;
    }
    auto plain = Decompress(*packed, maxOutput);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

#else  // ZELVRIN_NO_ZLIB

#include "platform/log.h"

// A build without zlib (the browser's) says so rather than pass data
// through unpacked, which a reader would take for gzip.
namespace {
// T is just the value type of the empty result, letting one helper serve both the byte and the
// string functions.
template <class T>
std::optional<T> unavailable(const char* what) {
    zel::log::error(std::string("gzip ") + what + ": not available in this build");
    return std::nullopt;
}
}  // namespace

std::optional<std::vector<uint8_t>> GZipUtil::Compress(std::span<const uint8_t>) {
    return unavailable<std::vector<uint8_t>>("compression");
}
std::optional<std::vector<uint8_t>> GZipUtil::Decompress(std::span<const uint8_t>, size_t) {
    return unavailable<std::vector<uint8_t>>("decompression");
}
std::optional<std::string> GZipUtil::CompressString(std::string_view) { return unavailable<std::string>("compression"); }
std::optional<std::string> GZipUtil::DecompressString(std::string_view, size_t) {
    return unavailable<std::string>("decompression");
}

#endif  // ZELVRIN_NO_ZLIB
