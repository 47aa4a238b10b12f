#pragma once
// Code page 936 (GBK) <-> UTF-16 lookup tables, built from the system's iconv
// on first use. A GBK code is packed little-endian into the index or value:
// first byte in bits 0-7, second byte in bits 8-15; a single-byte code ignores
// the second byte. Unmapped entries hold 63 ('?'). As in the Windows code
// page, the single bytes 0x80 and 0xFF stand for U+20AC and U+F8F5.
#include <array>
#include <cstdint>

namespace Engine {

using CodePageTable = std::array<uint16_t, 65536>;

class Tab_GBK_To_UTF16 {
public:
    // Index: packed GBK code. Value: UTF-16 code unit.
    static const CodePageTable& m_aCharTable_GBK_To_UTF16();
};

class Tab_UTF16_To_GBK {
public:
    // Index: UTF-16 code unit. Value: packed GBK code (ASCII maps to itself).
    static const CodePageTable& m_aCharTable_UTF16_To_GBK();
};

}  // namespace Engine
