// The codecs: gzip, Base64, the string cipher, MD5, the GBK tables and the
// UTF-8 decoder. Any input decodes or fails cleanly, and whatever is encoded
// decodes back to itself.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "engine/util/Base64.h"
#include "engine/util/EncryptionAlgorithm.h"
#include "engine/util/GZipUtil.h"
#include "engine/util/GbkTables.h"
#include "fuzz_support.h"
#include "platform/utf8.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Small caps keep a gzip bomb in the corpus from eating the run's memory.
    (void)GZipUtil::Decompress(bytes, 1 << 20);
    (void)GZipUtil::DecompressString(text, 1 << 20);
    if (auto packed = GZipUtil::Compress(bytes)) {
        auto back = GZipUtil::Decompress(*packed);
        FUZZ_CHECK(back && std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()));
    }

    (void)Engine::Base64Decode(text);
    auto decoded = Engine::Base64Decode(Engine::Base64Encode(bytes));
    FUZZ_CHECK(decoded && std::equal(decoded->begin(), decoded->end(), bytes.begin(), bytes.end()));

    (void)EncryptionAlgorithm::myDecrypt(text);
    if (auto sealed = EncryptionAlgorithm::myEncrypt(text)) {
        auto opened = EncryptionAlgorithm::myDecrypt(*sealed);
        FUZZ_CHECK(opened && *opened == text);
    }
    auto digest = EncryptionAlgorithm::UserMd5(text);
    FUZZ_CHECK(digest && digest->size() == 32);

    const auto& toUtf16 = Engine::Tab_GBK_To_UTF16::m_aCharTable_GBK_To_UTF16();
    const auto& toGbk = Engine::Tab_UTF16_To_GBK::m_aCharTable_UTF16_To_GBK();
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint16_t code = static_cast<uint16_t>(data[i] | (data[i + 1] << 8));
        (void)toGbk[toUtf16[code]];
    }

    size_t i = 0, steps = 0;
    while (i < text.size()) {
        const size_t before = i;
        const uint32_t cp = zel::next_code_point(text, i);
        FUZZ_CHECK(i > before && i <= text.size());
        FUZZ_CHECK(cp <= 0x10FFFF);
        ++steps;
    }
    FUZZ_CHECK(steps <= text.size());
    return 0;
}
