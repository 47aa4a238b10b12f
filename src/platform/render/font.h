#pragma once
// Interface fonts, read with stb_truetype: advances for the text measure and
// glyph bitmaps baked on demand into one alpha atlas, per pixel size. All on
// the CPU; the renderer uploads the atlas rows that changed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/font_files.h"
#include "platform/utf8.h"

namespace zel::render {

enum class FaceStyle : uint8_t { Regular, Bold };

using zel::next_code_point;

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False (and logged) when the file cannot be read or is no font; index
    // is the face's number in a collection.
    bool load(const std::string& path, int index = 0);
    bool loaded() const;
    const std::string& path() const { return path_; }

    // The pen advance in em. Control characters advance nothing; characters
    // the face lacks advance as its missing-glyph box, which is drawn.
    float advance_em(uint32_t cp);
    // The run's width in em, without kerning, so that a run's width is the
    // sum of its parts and wrapping can measure prefixes.
    float measure_em(std::string_view utf8);
    // Above and below the baseline, both positive, in em.
    float ascent_em() const { return ascent_em_; }
    float descent_em() const { return descent_em_; }

    int glyph_index(uint32_t cp);
    // A face to draw the characters this one lacks (CJK beside a Latin
    // face); not owned. Advances and glyphs of those characters come from it.
    void set_fallback(FontFace* fallback) { fallback_ = fallback; }
    // The face that draws the character: this one, or its fallback when only
    // that has it.
    FontFace& owner_of(uint32_t cp);
    // Bakes the glyph at an em size of pixel_size into dst (stride bytes a
    // row). box gives x0, y0, x1, y1 from the pen on the baseline, y down.
    void glyph_box(int glyph, float pixel_size, int box[4]) const;
    void bake(int glyph, float pixel_size, uint8_t* dst, int w, int h, int stride) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
    std::string path_;
    float ascent_em_ = 0.8f;
    float descent_em_ = 0.2f;
    // Advances of the first plane in pages of 256 made as characters of the
    // page are first met; negative means not yet looked up.
    std::vector<std::unique_ptr<float[]>> advances_;
    std::unordered_map<uint32_t, float> far_advances_;
    FontFace* fallback_ = nullptr;
};

// The regular and bold faces of one family. Bold falls back to regular when
// its file is missing.
class FontSet {
public:
    // The first candidate of each style that reads; false when no regular
    // face does.
    bool load(const FontFiles& files);
    bool loaded() const { return regular_.loaded(); }
    FontFace& face(FaceStyle style);

private:
    FontFace regular_;
    FontFace bold_;
    FontFace fallback_;  // for the scripts the family lacks (Chinese)
};

// The interface's fonts, read once per process and shared by the text
// measure and every renderer: the faces in dir when it is given and holds
// one that reads (else, with a warning, the system's), or the system's.
// Null when there is no usable face at all, which is logged as a warning
// once per process. Main thread only.
std::shared_ptr<FontSet> shared_font_set(const std::string& dir = {});

struct GlyphSlot {
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels, rows top down; w or h 0 for blank glyphs
    int x0 = 0, y0 = 0;              // the bitmap's top left from the pen, y down
};

// One square R8 atlas shared by every face and size. It starts small (a run
// shows a handful of glyphs) and doubles in place when a glyph does not fit,
// keeping every slot where it was, so slots are in atlas pixels and turn
// into texture coordinates only against the size the frame ends with. Full
// at kMaxSize, it asks to be reset: glyphs that did not fit are skipped for
// that frame and baked again after the reset, so a frame never draws with
// stale slots.
class GlyphAtlas {
public:
    static constexpr int kStartSize = 256;
    static constexpr int kMaxSize = 2048;

    GlyphAtlas();

    // The glyph at an em size of pixel_size, baked on first use; null when
    // it does not fit until the next reset.
    const GlyphSlot* glyph(FontFace& face, int face_id, int pixel_size, uint32_t cp);

    bool full() const { return full_; }
    // Starts empty at kMaxSize (a full atlas means the interface shows more
    // text than fits).
    void reset_after_overflow();

    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    size_t glyph_count() const { return slots_.size(); }
    // Rows written since the last upload; empty when lo >= hi.
    int dirty_lo() const { return dirty_lo_; }
    int dirty_hi() const { return dirty_hi_; }
    void mark_uploaded() { dirty_lo_ = size_, dirty_hi_ = 0; }
    // Moves whenever the atlas is remade, so the texture is made again too.
    uint64_t generation() const { return generation_; }

private:
    void clear(int size);
    void grow();

    int size_ = 0;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, GlyphSlot> slots_;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
    int dirty_lo_ = 0, dirty_hi_ = 0;
    bool full_ = false;
    uint64_t generation_ = 0;
};

}  // namespace zel::render
