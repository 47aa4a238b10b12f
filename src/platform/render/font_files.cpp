#include "platform/render/font_files.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#if ZELVRIN_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zel::render {

std::string font_dir_override(const std::string& option) {
    if (!option.empty()) return option;
    const char* env = std::getenv(kFontDirEnv);
    return env ? std::string(env) : std::string();
}

#if ZELVRIN_HAS_FONTCONFIG
namespace {

// The game's texts are English: a face must draw every printable ASCII
// character to be of use.
constexpr FcChar32 kFirstNeeded = 0x20, kLastNeeded = 0x7E;
constexpr int kMostCandidates = 6;

struct FcDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
    void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
template <class T>
using FcPtr = std::unique_ptr<T, FcDeleter>;

std::string string_of(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    return FcPatternGetString(p, object, 0, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

int int_of(FcPattern* p, const char* object, int fallback) {
    int v = fallback;
    FcPatternGetInteger(p, object, 0, &v);
    return v;
}

// A scalable, upright face stb_truetype reads (TrueType and CFF outlines,
// not Type 1 or bitmaps) that has every character needed.
bool readable_upright(FcPattern* p, FcCharSet* needed) {
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(p, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return false;
    const std::string format = string_of(p, FC_FONTFORMAT);
    if (format != "TrueType" && format != "CFF") return false;
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetIsSubset(needed, has)) return false;
    return int_of(p, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
}

// The face's file, unless it is a named instance of a variable font, which
// needs its variations applied (stb_truetype cannot; the default instance is
// fine).
std::optional<FontFile> file_of(FcPattern* p) {
    const int index = int_of(p, FC_INDEX, 0);
    if (index >> 16) return std::nullopt;
    FontFile f{string_of(p, FC_FILE), index & 0xFFFF, string_of(p, FC_FAMILY)};
    if (f.path.empty()) return std::nullopt;
    return f;
}

// The faces the system ranks best for want, that stb_truetype can read, that
// cover needed and that accept takes; at most kMostCandidates.
std::vector<FontFile> ranked_faces(FcConfig* config, FcPattern* want, FcCharSet* needed,
                                   const std::function<bool(FcPattern*)>& accept) {
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPtr<FcFontSet> sorted(FcFontSort(config, want, FcFalse, nullptr, &result));
    std::vector<FontFile> out;
    if (!sorted) return out;
    for (int i = 0; i < sorted->nfont && static_cast<int>(out.size()) < kMostCandidates; ++i) {
        FcPattern* p = sorted->fonts[i];
        if (!readable_upright(p, needed) || !accept(p)) continue;
        if (auto f = file_of(p)) out.push_back(std::move(*f));
    }
    return out;
}

// Faces of config that cover the text, best first: families in the order
// asked, at the weight asked (bold: semi-bold or heavier only), upright.
std::vector<FontFile> sorted_faces(FcConfig* config, const std::vector<std::string>& families, bool bold) {
    FcPtr<FcCharSet> needed(FcCharSetCreate());
    for (FcChar32 c = kFirstNeeded; c <= kLastNeeded; ++c) FcCharSetAddChar(needed.get(), c);

    FcPtr<FcPattern> want(FcPatternCreate());
    for (const std::string& f : families)
        FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(f.c_str()));
    FcPatternAddInteger(want.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(want.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
    FcPatternAddCharSet(want.get(), FC_CHARSET, needed.get());
    return ranked_faces(config, want.get(), needed.get(), [bold](FcPattern* p) {
        const int width = int_of(p, FC_WIDTH, FC_WIDTH_NORMAL);
        if (width < FC_WIDTH_SEMICONDENSED || width > FC_WIDTH_SEMIEXPANDED) return false;
        const int weight = int_of(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
        return bold ? weight >= FC_WEIGHT_DEMIBOLD : (weight >= FC_WEIGHT_BOOK && weight <= FC_WEIGHT_MEDIUM);
    });
}

// Faces for Simplified Chinese, best first: what the system ranks for the
// language among those that draw a sample of everyday characters.
std::vector<FontFile> chinese_faces(FcConfig* config) {
    // 的 一 是 不 了 人 设 置 语 言 开 始 关 卡 宝 石: common, and ours.
    static constexpr FcChar32 kSample[] = {0x7684, 0x4E00, 0x662F, 0x4E0D, 0x4E86, 0x4EBA, 0x8BBE, 0x7F6E,
                                           0x8BED, 0x8A00, 0x5F00, 0x59CB, 0x5173, 0x5361, 0x5B9D, 0x77F3};
    FcPtr<FcCharSet> needed(FcCharSetCreate());
    for (FcChar32 c : kSample) FcCharSetAddChar(needed.get(), c);
    FcPtr<FcPattern> want(FcPatternCreate());
    FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(want.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddInteger(want.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
    FcPatternAddCharSet(want.get(), FC_CHARSET, needed.get());
    return ranked_faces(config, want.get(), needed.get(), [](FcPattern*) { return true; });
}

// The folder's name as XML character data.
std::string xml_text(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

FontFiles find_font_files(const std::string& dir) {
    FcPtr<FcConfig> config;
    if (dir.empty()) {
        // The system's configuration, as the desktop has it ($FONTCONFIG_FILE too).
        config.reset(FcInitLoadConfigAndFonts());
    } else {
        // A configuration of its own holding only that folder's fonts, with
        // its cache where the user's fontconfig keeps one.
        std::string xml = "<fontconfig><dir>" + xml_text(dir) +
                          "</dir><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
        config.reset(FcConfigCreate());
        if (config && (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(xml.c_str()),
                                                       FcFalse) ||
                       !FcConfigBuildFonts(config.get())))
            config.reset();
    }
    FontFiles files;
    if (!config) return files;
    files.regular = sorted_faces(config.get(), {kFontFamily, "sans-serif"}, false);
    if (files.regular.empty()) return files;
    std::vector<std::string> bold_families{files.regular.front().family};
    if (bold_families.front() != kFontFamily) bold_families.emplace_back(kFontFamily);
    bold_families.emplace_back("sans-serif");
    files.bold = sorted_faces(config.get(), bold_families, true);
    // A bold face of another family than the regular one would look odd
    // beside it; the regular face drawn for bold looks less so.
    std::erase_if(files.bold, [&](const FontFile& f) { return f.family != files.regular.front().family; });
    files.fallback = chinese_faces(config.get());
    return files;
}

#else

FontFiles find_font_files(const std::string& dir) {
    const std::string folder = dir.empty() ? kDefaultFontDir : dir;
    FontFiles files;
    files.regular.push_back({folder + "/DejaVuSans.ttf", 0, kFontFamily});
    files.bold.push_back({folder + "/DejaVuSans-Bold.ttf", 0, kFontFamily});
    files.fallback.push_back({folder + "/" + kChineseSubsetFile, 0, "Chinese subset"});
    return files;
}

#endif

}  // namespace zel::render
