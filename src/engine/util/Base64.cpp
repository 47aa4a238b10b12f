/*
 * Converts bytes to padded Base64 text and back, using one alphabet and a reverse table derived
 * from it at compile time. The encoder turns three bytes into four symbols; the decoder collects
 * symbols into 24-bit groups and gives up at the first one that breaks the rules.
 */
#include "engine/util/Base64.h"

#include <array>

namespace Engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;

// Marks each entry invalid first, then overwrites the accepted characters. The markers are
// negative so they cannot collide with symbol values 0 to 63.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    t['='] = kPad;
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[static_cast<uint8_t>(c)] = kSpace;
    return t;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // A single leftover byte 0x4D yields symbols 19 and 16, then two pads: "TQ==".
        uint32_t v = bytes[i] << 16;
        if (rest == 2) v |= bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;
    int filled = 0;
    int pads = 0;
    for (char ch : text) {
        int8_t d = kDecode[static_cast<uint8_t>(ch)];
        if (d == kSpace) continue;
        if (d == kInvalid) return std::nullopt;
        if (d == kPad) {
            // Padding only closes a quad that already holds two or three symbols.
            if (filled + pads < 2) return std::nullopt;
            ++pads;
            if (filled + pads > 4) return std::nullopt;
            continue;
        }
        if (pads > 0) return std::nullopt;  // data after padding
        quad = (quad << 6) | static_cast<uint32_t>(d);
        if (++filled == 4) {
            out.push_back(static_cast<uint8_t>(quad >> 16));
            out.push_back(static_cast<uint8_t>(quad >> 8));
            out.push_back(static_cast<uint8_t>(quad));
            quad = 0;
            filled = 0;
        }
    }
    if (pads > 0) {
        if (filled + pads != 4) return std::nullopt;
        if (filled == 2) {
            // Two symbols carry 12 bits but only one byte, so the low four must be zero: "TQ"
            // gives 0x4D0, which becomes 0x4D.
            if (quad & 0xF) return std::nullopt;  // stray bits: not what an encoder writes
            out.push_back(static_cast<uint8_t>(quad >> 4));
        } else {
            // Three symbols carry 18 bits for two bytes, leaving two spare bits that must be zero.
            if (quad & 0x3) return std::nullopt;
            out.push_back(static_cast<uint8_t>(quad >> 10));
            out.push_back(static_cast<uint8_t>(quad >> 2));
        }
    } else if (filled != 0) {
        // A partial group without padding is refused, so "TQ" alone fails.
        return std::nullopt;
    }
    return out;
}

}  // namespace Engine
