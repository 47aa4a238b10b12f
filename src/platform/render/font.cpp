/*
 * Loads font files through stb_truetype and turns characters into em advances and into glyph
 * bitmaps packed in one growing atlas. shared_font_set hands out a FontSet, which takes the first
 * loadable file for each style and links the fallback face to the other two. Measuring runs
 * through advance_em and its per-face cache. Drawing runs through GlyphAtlas::glyph, which asks
 * owner_of for the face, sizes the glyph with glyph_box, finds room on a shelf and has bake write
 * the pixels there.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#if !defined(__EMSCRIPTEN__) && __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define ZELVRIN_MAP_FONTS 1
#endif

#include "platform/log.h"
#include "platform/utf8.h"

// Private to this file, so another library's copy of stb cannot clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace zel::render {

// The font file, mapped where the system can: only the pages of the tables
// and glyphs in use are ever read in, and they stay the page cache's to drop.
// Elsewhere it is read whole.
struct FontFace::Data {
    Data() = default;
    // info keeps a pointer into the font bytes and the destructor unmaps them, so a copy would
    // point into the first object's memory and unmap it twice.
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data() {
#if ZELVRIN_MAP_FONTS
        if (mapped) munmap(mapped, mapped_size);
#endif
    }
    bool read(const std::string& path) {
#if ZELVRIN_MAP_FONTS
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st{};
            // mmap refuses a length of zero, so an empty file goes to the stream below, which
            // reads no bytes and still returns true; load then rejects it by its size.
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
                void* at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (at != MAP_FAILED) {
                    mapped = at;
                    mapped_size = static_cast<size_t>(st.st_size);
                }
            }
            ::close(fd);
            // The mapping outlives the closed descriptor. A failure above leaves mapped null and
            // falls through to the plain read.
            if (mapped) return true;
        }
#endif
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    const unsigned char* data() const { return mapped ? static_cast<const unsigned char*>(mapped) : bytes.data(); }
    size_t size() const { return mapped ? mapped_size : bytes.size(); }

    void* mapped = nullptr;
    size_t mapped_size = 0;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float em_scale = 0;  // font units to em
};

namespace {
constexpr uint32_t kFirstPlane = 0x10000;
constexpr uint32_t kAdvancePage = 256;

bool is_control(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }
}  // namespace

FontFace::FontFace() = default;
FontFace::~FontFace() = default;

bool FontFace::load(const std::string& path, int index) {
    // The font is built in a fresh Data and moved in only once it parses, so a failed load leaves
    // the face as it was.
    auto d = std::make_unique<Data>();
    if (!d->read(path)) {
        log::error("render: cannot read the font " + path);
        return false;
    }
    int offset = d->size() == 0 ? -1 : stbtt_GetFontOffsetForIndex(d->data(), index);
    if (offset < 0 || !stbtt_InitFont(&d->info, d->data(), offset)) {
        log::error("render: " + path + " is not a font stb_truetype can read");
        return false;
    }
    // Mapping the em to one pixel gives 1 / units per em: with 2048 units, an advance of 1024
    // becomes 0.5 em. Glyph boxes and bitmaps multiply this by the pixel size.
    d->em_scale = stbtt_ScaleForMappingEmToPixels(&d->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&d->info, &ascent, &descent, &gap);
    ascent_em_ = static_cast<float>(ascent) * d->em_scale;
    descent_em_ = static_cast<float>(-descent) * d->em_scale;
    d_ = std::move(d);
    path_ = path;
    // Advances cached from an earlier file would be wrong for this one. The table restarts with
    // 65536 / 256 = 256 empty pages.
    advances_.clear();
    advances_.resize(kFirstPlane / kAdvancePage);
    far_advances_.clear();
    return true;
}

bool FontFace::loaded() const { return d_ != nullptr; }

int FontFace::glyph_index(uint32_t cp) {
    return d_ ? stbtt_FindGlyphIndex(&d_->info, static_cast<int>(cp)) : 0;
}

FontFace& FontFace::owner_of(uint32_t cp) {
    // Glyph 0 is the missing-glyph box. A character that neither face has stays with this one, so
    // its own box is drawn.
    if (!fallback_ || !d_ || glyph_index(cp) != 0 || fallback_->glyph_index(cp) == 0) return *this;
    return *fallback_;
}

float FontFace::advance_em(uint32_t cp) {
    if (!d_ || is_control(cp)) return 0;
    float* cached = nullptr;
    if (cp < kFirstPlane) {
        auto& page = advances_[cp / kAdvancePage];
        if (!page) {
            page = std::make_unique<float[]>(kAdvancePage);
            std::fill_n(page.get(), kAdvancePage, -1.0f);
        }
        cached = &page[cp % kAdvancePage];
        // Zero is a real advance and counts as cached; only the -1 a new page is filled with means
        // a lookup is due. 0x4E01, for example, sits in page 0x4E, slot 1.
        if (*cached >= 0) return *cached;
    } else if (auto it = far_advances_.find(cp); it != far_advances_.end()) {
        return it->second;
    }
    float em = 0;
    if (FontFace& owner = owner_of(cp); &owner != this) {
        em = owner.advance_em(cp);
    } else {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&d_->info, glyph_index(cp), &advance, &bearing);
        em = static_cast<float>(advance) * d_->em_scale;
    }
    if (cached)
        *cached = em;
    else
        far_advances_[cp] = em;
    return em;
}

float FontFace::measure_em(std::string_view s) {
    float em = 0;
    for (size_t i = 0; i < s.size();) em += advance_em(next_code_point(s, i));
    return em;
}

void FontFace::glyph_box(int glyph, float pixel_size, int box[4]) const {
    box[0] = box[1] = box[2] = box[3] = 0;
    if (!d_) return;
    float scale = d_->em_scale * pixel_size;
    stbtt_GetGlyphBitmapBox(&d_->info, glyph, scale, scale, &box[0], &box[1], &box[2], &box[3]);
}

void FontFace::bake(int glyph, float pixel_size, uint8_t* dst, int w, int h, int stride) const {
    if (!d_) return;
    float scale = d_->em_scale * pixel_size;
    stbtt_MakeGlyphBitmap(&d_->info, dst, w, h, stride, scale, scale, glyph);
}

bool FontSet::load(const FontFiles& files) {
    auto first_that_reads = [](FontFace& face, const std::vector<FontFile>& candidates) {
        for (const FontFile& f : candidates)
            if (face.load(f.path, f.index)) return true;
        return false;
    };
    if (!first_that_reads(regular_, files.regular)) return false;
    if (!first_that_reads(bold_, files.bold)) log::info("render: no bold face; bold text draws with the regular one");
    log::info("render: texts draw with " + regular_.path() + (bold_.loaded() ? " and " + bold_.path() : ""));
    if (first_that_reads(fallback_, files.fallback)) {
        // The pointers refer to a member of this same object, which holds because FontFace, and so
        // FontSet, cannot be copied or moved. They are set before any advance is asked for, since
        // set_fallback does not drop advances already cached.
        regular_.set_fallback(&fallback_);
        bold_.set_fallback(&fallback_);
        log::info("render: characters those lack draw with " + fallback_.path());
    } else {
        log::info("render: no face for Chinese; its characters draw as boxes");
    }
    return true;
}

FontFace& FontSet::face(FaceStyle style) {
    return style == FaceStyle::Bold && bold_.loaded() ? bold_ : regular_;
}

std::shared_ptr<FontSet> shared_font_set(const std::string& dir) {
    // Weak pointers let the fonts go with their last user; the next call then loads them again.
    static std::map<std::string, std::weak_ptr<FontSet>> sets;
    static bool told_none = false;
    if (auto known = sets[dir].lock()) return known;
    auto set = std::make_shared<FontSet>();
    bool loaded = false;
    if (!dir.empty()) {
        loaded = set->load(find_font_files(dir));
        if (!loaded) log::warning("render: no usable font in " + dir + "; looking among the system's fonts");
    }
    if (!loaded) loaded = set->load(find_font_files());
    if (!loaded) {
        if (!told_none) {
            log::warning(std::string("render: no usable font found, so the game's texts cannot be drawn. Install a "
                                     "TrueType font (Debian: fonts-dejavu-core) or name a folder of fonts with "
                                     "--font-dir DIR or ") +
                         kFontDirEnv + "=DIR");
            told_none = true;
        }
        return nullptr;
    }
    // Stored under the folder asked for even when the system's fonts were used, so the warning is
    // not repeated while the set lives. A null result is not stored, and a later call searches
    // again.
    sets[dir] = set;
    return set;
}

GlyphAtlas::GlyphAtlas() { clear(kStartSize); }

void GlyphAtlas::clear(int size) {
    size_ = size;
    pixels_.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    slots_.clear();
    shelf_x_ = shelf_y_ = shelf_h_ = 0;
    dirty_lo_ = 0;
    dirty_hi_ = size;
    full_ = false;
    ++generation_;
}

void GlyphAtlas::reset_after_overflow() { clear(kMaxSize); }

void GlyphAtlas::grow() {
    const int old = size_;
    std::vector<uint8_t> bigger(static_cast<size_t>(old) * 2 * static_cast<size_t>(old) * 2, 0);
    // Row y moves from offset y * old to y * old * 2 and keeps its column, so existing slots stay
    // right: with old at 256, row 3 goes from 768 to 1536.
    for (int y = 0; y < old; ++y)
        std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * old, old,
                    bigger.begin() + static_cast<ptrdiff_t>(y) * old * 2);
    pixels_ = std::move(bigger);
    size_ = old * 2;
    // A texture of the new size is made from all of it.
    dirty_lo_ = 0;
    dirty_hi_ = size_;
    ++generation_;
}

const GlyphSlot* GlyphAtlas::glyph(FontFace& face, int face_id, int pixel_size, uint32_t cp) {
    // The face takes the bits from 48 up, the size bits 32 to 47 and the character the low 32, so
    // pixel_size must stay below 65536 or it would run into the face.
    const uint64_t key = (static_cast<uint64_t>(face_id) << 48) | (static_cast<uint64_t>(pixel_size) << 32) | cp;
    if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
    if (full_) return nullptr;

    FontFace& owner = face.owner_of(cp);
    const int glyph = owner.glyph_index(cp);
    int box[4];
    owner.glyph_box(glyph, static_cast<float>(pixel_size), box);
    GlyphSlot slot;
    slot.x0 = box[0];
    slot.y0 = box[1];
    const int w = box[2] - box[0], h = box[3] - box[1];
    if (w > 0 && h > 0) {
        // One empty texel around each glyph keeps bilinear sampling from
        // bleeding the neighbour in.
        constexpr int kPad = 1;
        while (w + 2 * kPad > size_ || h + 2 * kPad > size_) {
            // Even an empty atlas of the largest size could not hold this glyph, so full_ stays
            // unset: a reset would not help.
            if (size_ >= kMaxSize) return nullptr;
            grow();
        }
        for (;;) {
            // A shelf that is only too short waits for the next row; one the
            // atlas cannot hold either grows it while it can.
            if (shelf_x_ + w + 2 * kPad > size_ && shelf_y_ + shelf_h_ + h + 2 * kPad <= size_) {
                // With size_ 256, shelf_x_ 240 and a shelf 30 high, a 20 by 20 glyph needs 22 each
                // way: 262 is too wide but 30 + 22 fits, so a new shelf starts at y 30.
                shelf_y_ += shelf_h_;
                shelf_x_ = 0;
                shelf_h_ = 0;
            }
            if (shelf_x_ + w + 2 * kPad <= size_ && shelf_y_ + h + 2 * kPad <= size_) break;
            if (size_ >= kMaxSize) {
                full_ = true;
                return nullptr;
            }
            grow();
        }
        slot.x = shelf_x_ + kPad;
        slot.y = shelf_y_ + kPad;
        slot.w = w;
        slot.h = h;
        owner.bake(glyph, static_cast<float>(pixel_size), &pixels_[static_cast<size_t>(slot.y) * size_ + slot.x], w,
                  h, size_);
        shelf_x_ += w + 2 * kPad;
        shelf_h_ = std::max(shelf_h_, h + 2 * kPad);
        // The padding needs no upload of its own: it has been zero since the atlas was last
        // remade, when all rows were marked dirty.
        dirty_lo_ = std::min(dirty_lo_, slot.y);
        dirty_hi_ = std::max(dirty_hi_, slot.y + h);
    }
    // Blank glyphs are stored too, so a space is not measured again. Inserting into the map does
    // not move its elements, so the pointer holds until clear empties it.
    return &slots_.emplace(key, slot).first->second;
}

}  // namespace zel::render
