/*
 * Fills two 65536-entry tables by asking iconv about one character at a time. Each builder starts
 * from a table of '?', writes ASCII by hand, lets a Converter supply the rest and sets the two
 * single-byte exceptions last. The public accessors keep the results in function statics, so the
 * first call pays for the whole build and later ones return a reference. Without a converter the
 * ASCII entries and the two exceptions are still there.
 */
#include "engine/util/GbkTables.h"

#include <iconv.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/log.h"

namespace Engine {
namespace {

constexpr uint16_t kUnmapped = 63;
constexpr uint8_t kEuroByte = 0x80;
constexpr uint16_t kEuro = 0x20AC;
constexpr uint8_t kLastByte = 0xFF;
constexpr uint16_t kLastByteChar = 0xF8F5;

struct Converter {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    Converter(const char* to, const char* from) {
        // A null to or from marks the side that is the code page; CP936 is tried first, then GBK.
        for (const char* name : {"CP936", "GBK"}) {
            std::string t = to ? to : name;
            std::string f = from ? from : name;
            cd = iconv_open(t.c_str(), f.c_str());
            if (ok()) return;
        }
    }
    ~Converter() {
        if (ok()) iconv_close(cd);
    }
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }

    // Converts exactly inSize bytes into at most two output bytes; false when
    // the input is not one whole mapped character.
    bool convert(const uint8_t* in, size_t inSize, uint8_t out[2], size_t& outSize) {
        // Null buffers put the descriptor back in its initial state, so a sequence that failed
        // before cannot affect this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* ip = const_cast<char*>(reinterpret_cast<const char*>(in));
        char* op = reinterpret_cast<char*>(out);
        size_t il = inSize, ol = 2;
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
        outSize = 2 - ol;
        return outSize > 0;
    }
};

void complainOnce() {
    // Both builders may fail; the exchange lets only the first one log.
    static std::atomic<bool> said{false};
    if (said.exchange(true)) return;
    zel::log::error("code page 936 is not available through iconv: GBK tables hold ASCII only");
}

std::unique_ptr<const CodePageTable> buildGbkToUtf16() {
    auto table = std::make_unique<CodePageTable>();
    auto& t = *table;
    t.fill(kUnmapped);
    // The second byte is ignored here: 0x0041 and 0x4141 both give 'A'.
    for (unsigned idx = 0; idx < t.size(); ++idx)
        if ((idx & 0xFF) < 0x80) t[idx] = static_cast<uint16_t>(idx & 0xFF);
    Converter conv("UTF-16LE", nullptr);
    if (!conv.ok()) complainOnce();
    for (unsigned first = 0x81; conv.ok() && first <= 0xFE; ++first) {
        for (unsigned second = 0; second <= 0xFF; ++second) {
            uint8_t in[2] = {static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
            uint8_t out[2];
            size_t n = 0;
            // Bytes B0 A1 come back as 4A 55, so index 0xA1B0 receives 0x554A.
            if (conv.convert(in, 2, out, n) && n == 2)
                t[first | (second << 8)] = static_cast<uint16_t>(out[0] | (out[1] << 8));
        }
    }
    for (unsigned second = 0; second <= 0xFF; ++second) {
        t[kEuroByte | (second << 8)] = kEuro;
        t[kLastByte | (second << 8)] = kLastByteChar;
    }
    return table;
}

std::unique_ptr<const CodePageTable> buildUtf16ToGbk() {
    auto table = std::make_unique<CodePageTable>();
    auto& t = *table;
    t.fill(kUnmapped);
    for (unsigned u = 0; u < 0x80; ++u) t[u] = static_cast<uint16_t>(u);
    Converter conv(nullptr, "UTF-16LE");
    if (!conv.ok()) complainOnce();
    for (unsigned u = 0x80; conv.ok() && u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;  // half a surrogate pair is no character
        uint8_t in[2] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
        uint8_t out[2];
        size_t n = 0;
        // A one-byte result leaves bits 8-15 zero, while U+554A gives B0 A1 and is stored as
        // 0xA1B0.
        if (conv.convert(in, 2, out, n)) t[u] = static_cast<uint16_t>(out[0] | (n == 2 ? out[1] << 8 : 0));
    }
    // Written after the loop, so the single-byte codes replace whatever iconv returned for these
    // two characters.
    t[kEuro] = kEuroByte;
    t[kLastByteChar] = kLastByte;
    return table;
}

}  // namespace

const CodePageTable& Tab_GBK_To_UTF16::m_aCharTable_GBK_To_UTF16() {
    static const auto table = buildGbkToUtf16();
    return *table;
}

const CodePageTable& Tab_UTF16_To_GBK::m_aCharTable_UTF16_To_GBK() {
    static const auto table = buildUtf16ToGbk();
    return *table;
}

}  // namespace Engine
