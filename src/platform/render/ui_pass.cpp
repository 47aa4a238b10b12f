/*
 * Turns the world's interface into batched quads in framebuffer pixels, y up, and draws them.
 * draw() walks the draw list in order while the add_ methods append to shared vertex and index
 * arrays, opening a new batch when texture, clip, effect or kind no longer fits the last one, so
 * later items stay on top. Glyph quads carry atlas pixels until to_atlas_uv() converts them, after
 * the last text and before the upload. Batches are then drawn in order with shader variants
 * compiled on first use. Models go to the scene pass, after which restore_state() must set this
 * pass's GL state again.
 */
#include "platform/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/log.h"
#include "platform/render/notice_font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace zel::render {
namespace {

// Compiled once per variant (UiPass::program_for): EFFECT (0 none, 1 shake,
// 2 rect hole), IMAGE (the batch's quads sample its image texture) and
// GLYPH (some of its quads are glyphs). A batch of flat colours samples
// nothing; a software rasteriser pays for every texture read and for every
// side of a branch on a uniform.
const char* kVertexSrc = R"(#version 330 core
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
in float a_glyph;
uniform vec4 u_to_ndc;
uniform vec4 u_fx;
out vec2 v_uv;
out vec4 v_color;
out float v_glyph;
#if EFFECT == 1
float hash(float n) { return fract(sin(n) * 43758.5453); }
// Smooth value noise in [0, 1]: the shake wanders instead of flickering.
float noise(float t) {
    float i = floor(t);
    float f = fract(t);
    return mix(hash(i), hash(i + 1.0), f * f * (3.0 - 2.0 * f));
}
#endif
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_glyph = a_glyph;
    vec2 p = a_position;
#if EFFECT == 1
    // Every vertex of the graphic moves together: it shakes, it does not warp.
    float t = u_fx.y * 24.0;
    vec2 n = vec2(noise(t), noise(t + 57.0)) * 2.0 - 1.0;
    p += n * u_fx.x * u_fx.z;
#endif
    gl_Position = vec4(p * u_to_ndc.xy + u_to_ndc.zw, 0.0, 1.0);
}
)";

// Where a batch mixes images and glyphs, both textures are sampled on every
// fragment: a branch would leave the image's mipmap selection without
// derivatives.
const char* kFragmentSrc = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in float v_glyph;
uniform sampler2D u_image;
uniform sampler2D u_atlas;
uniform vec4 u_fx;
uniform vec3 u_to_canvas_x;
uniform vec3 u_to_canvas_y;
out vec4 o_color;
void main() {
#if IMAGE && GLYPH
    vec4 image = texture(u_image, v_uv);
    float coverage = texture(u_atlas, v_uv).r;
    o_color = mix(image, vec4(1.0, 1.0, 1.0, coverage), v_glyph) * v_color;
#elif IMAGE
    o_color = texture(u_image, v_uv) * v_color;
#elif GLYPH
    // The other quads are flat colours: their image is white.
    o_color = vec4(v_color.rgb, v_color.a * mix(1.0, texture(u_atlas, v_uv).r, v_glyph));
#else
    o_color = v_color;
#endif
#if EFFECT == 2
    vec3 f = vec3(gl_FragCoord.xy, 1.0);
    vec2 q = vec2(dot(u_to_canvas_x, f), dot(u_to_canvas_y, f));
    vec2 d = abs(q - u_fx.xy) - u_fx.zw;
    // Negative inside the hole; the mask comes back over two canvas units.
    o_color.a *= smoothstep(0.0, 2.0, max(d.x, d.y));
#endif
}
)";

// A full shake moves a graphic this far, per 720 pixels of screen height.
constexpr float kShakePixelsAt720 = 10.0f;

// Italic faces are drawn by slanting the upright ones this far per unit up.
constexpr float kItalicSlant = 0.2f;
// Glyphs are baked up to this size; larger text scales them up.
constexpr int kMaxBakedPixels = 128;
// Serves twice in draw(): as the number of frames between sweeps of the layout cache, and as the
// idle age beyond which a sweep drops an entry. A layout can therefore outlive its last use by up
// to twice this many frames.
constexpr uint64_t kLayoutSweepFrames = 300;

// The pixel size glyphs are baked at for text drawn px tall. Small sizes
// are baked exactly; larger ones share a few steps and are scaled the rest
// of the way, so a label that grows under a tween does not bake a new set
// of glyphs every frame and flood the atlas.
int baked_size(float px) {
    // Rounds to the nearest step: 31 becomes 32 (steps of 2), 50 becomes 52 (steps of 4), 100
    // becomes 104 (steps of 8), and 200 is capped at 128. The result is at least 1, so callers can
    // divide by it.
    int n = static_cast<int>(std::lround(px));
    if (n <= 24) return std::max(n, 1);
    const int step = n <= 48 ? 2 : n <= 96 ? 4 : 8;
    return std::min(kMaxBakedPixels, (n + step / 2) / step * step);
}

bool same_clip(const int a[4], const int b[4]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]; }

}  // namespace

// Builds one shader variant first and returns false before creating any buffer if that fails. The
// vertex array then records the layout of Vertex and the index buffer, so draw() only has to bind
// the array to get both back. Buffer storage is left to draw(), which knows the sizes.
bool UiPass::init(const GlApi& gl) {
    // Glyphs over images is the usual batch; a shader this driver does not
    // take stops the start instead of blanking the interface later.
    const Program* p = program_for(gl, Effect::None, true, true);
    if (!p || !p->program.id()) return false;
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.GenBuffers(1, &ebo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Attributes 0 to 3 are position, texture coordinate, colour and glyph flag, the same order as
    // the names that program_for() hands to the shader build. The two lists have to change
    // together.
    for (GLuint i = 0; i < 4; ++i) gl.EnableVertexAttribArray(i);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Normalised, so the four colour bytes reach the shader as 0 to 1: a byte of 255 arrives as
    // 1.0.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    gl.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, glyph)));
    // The element buffer binding is part of the vertex array's state, so it has to be made while
    // vao_ is bound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    gl.BindVertexArray(0);
    return true;
}

// Deletes the GL objects and puts the bookkeeping back to its starting values, so that nothing
// later relies on a dead name. Clearing the programs also clears their tried flags, which lets
// program_for() compile again, and the zeroed byte counts make draw() size the buffers afresh.
void UiPass::destroy(const GlApi& gl) {
    for (Program& p : programs_) p.program.destroy(gl);
    for (Program& p : programs_) p = Program{};
    if (vao_) gl.DeleteVertexArrays(1, &vao_);
    if (vbo_) gl.DeleteBuffers(1, &vbo_);
    if (ebo_) gl.DeleteBuffers(1, &ebo_);
    if (atlas_tex_) gl.DeleteTextures(1, &atlas_tex_);
    vao_ = vbo_ = ebo_ = atlas_tex_ = 0;
    vbo_bytes_ = ebo_bytes_ = 0;
    atlas_generation_ = 0;
}

namespace {
// The clip of an object in framebuffer pixels; false when it leaves nothing to draw.
bool clip_of(const GameObject* go, Vec2 scale, bool& clipped, int clip[4]) {
    clipped = false;
    if (auto r = clip_rect_of(go)) {
        // The edges are rounded, not the width, so two clips that share an edge on the screen
        // share it in pixels too. With a scale of 1, x 10.4 and width 10.4 give the edges 10 and
        // 21, hence a width of 11.
        const int x0 = static_cast<int>(std::lround(r->x * scale.x));
        const int y0 = static_cast<int>(std::lround(r->y * scale.y));
        const int x1 = static_cast<int>(std::lround((r->x + r->width) * scale.x));
        const int y1 = static_cast<int>(std::lround((r->y + r->height) * scale.y));
        // A clip that rounds to no pixels hides the object altogether, and the callers then add
        // nothing for it.
        if (x1 <= x0 || y1 <= y0) return false;
        clipped = true;
        clip[0] = x0, clip[1] = y0, clip[2] = x1 - x0, clip[3] = y1 - y0;
    }
    // An object without a clip rectangle also ends here, with clipped still false and the clip
    // array untouched.
    return true;
}
}  // namespace

// Queues a 3D model that sits among the flat graphics. Neighbouring models with the same camera
// and clip share one batch, whose models field is an index into model_runs_; in a quad batch that
// field is negative. The matrix is taken now, while the model itself is kept as a pointer that
// draw() uses later in the same call.
void UiPass::add_model(MeshRenderer& model, const Canvas& canvas, Vec2 scale) {
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    if (!clip_of(model.game_object(), scale, clipped, clip)) return;
    auto matrix = camera_space_matrix(model.game_object());
    const Camera* camera = canvas.camera.get();
    if (!matrix || !camera) return;
    Batch* cur = batches_.empty() ? nullptr : &batches_.back();
    const bool joins = cur && cur->models >= 0 && model_runs_[static_cast<size_t>(cur->models)].camera == camera &&
                       cur->clipped == clipped && (!clipped || same_clip(cur->clip, clip));
    if (!joins) {
        Batch b;
        b.clipped = clipped;
        std::copy(clip, clip + 4, b.clip);
        // A model batch adds no indices, yet it records where they stand, because draw() ends the
        // batch before it at this value.
        b.first = static_cast<uint32_t>(indices_.size());
        b.models = static_cast<int>(model_runs_.size());
        batches_.push_back(b);
        model_runs_.push_back({camera, {}});
    }
    // Right for a joined batch too: only the last batch can be joined, and its run is the last one
    // in model_runs_.
    model_runs_.back().models.push_back({&model, *matrix});
}

// Makes sure the last batch can take this graphic's quads, and must be called before they are
// pushed. Returns false when the clip leaves nothing, in which case the caller must push nothing.
// A texture of 0 means the graphic samples only the glyph atlas, so it fits a batch of any image
// texture.
bool UiPass::begin_graphic(const Graphic& g, GLuint texture, Vec2 scale) {
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    if (!clip_of(g.game_object(), scale, clipped, clip)) return false;
    Batch b;
    const Effect effect = effect_of(g, scale, b);
    // Only the last batch is a candidate. Adding to an earlier one would draw this graphic beneath
    // whatever was queued in between.
    Batch* cur = batches_.empty() ? nullptr : &batches_.back();
    // A graphic with an effect has its own uniforms, so it never shares.
    const bool fits = cur && cur->models < 0 && effect == Effect::None && cur->effect == Effect::None &&
                      cur->clipped == clipped && (!clipped || same_clip(cur->clip, clip)) &&
                      (texture == 0 || cur->texture == 0 || cur->texture == texture);
    if (fits) {
        // A batch that so far held only text takes on the texture of the first image to join it.
        // From then on, only that texture or 0 fits.
        if (texture) cur->texture = texture;
        return true;
    }
    b.texture = texture;
    b.clipped = clipped;
    std::copy(clip, clip + 4, b.clip);
    b.first = static_cast<uint32_t>(indices_.size());
    batches_.push_back(b);
    return true;
}

// Reads the graphic's material and fills the effect fields of b, which go to the shader as
// uniforms. A graphic without a material, with another shader, or with a canvas transform that
// cannot be inverted is drawn plainly.
UiPass::Effect UiPass::effect_of(const Graphic& g, Vec2 scale, Batch& b) {
    const Material* m = g.material().get();
    if (!m) return Effect::None;
    if (m->shader == ui_shader::kShake) {
        b.effect = Effect::Shake;
        b.fx[0] = m->get_float("_ShakeStrength");
        b.fx[1] = m->get_float("_ProgressRate");
        // Screen height times scale is the height in framebuffer pixels, so the shake looks
        // equally strong at any resolution. At 1440 pixels this gives 20, and a strength of 1
        // moves the graphic by up to 20 pixels on each axis.
        b.fx[2] = kShakePixelsAt720 * g.canvas()->root()->screen_size().y * scale.y / 720.0f;
        return b.effect;
    }
    if (m->shader == ui_shader::kRectHole) {
        // The hole is given in the root canvas's own units, while the shader knows only the
        // fragment's pixel. The inverse of the canvas transform leads from one to the other.
        const RectTransform* rt = g.canvas()->root()->game_object()->get_component<RectTransform>();
        auto to_canvas = rt ? rt->local_to_screen().inverse() : std::nullopt;
        if (!to_canvas) return Effect::None;
        const Vec4 centre = m->get_vector("_Center");
        b.effect = Effect::RectHole;
        b.fx[0] = centre.x, b.fx[1] = centre.y;
        b.fx[2] = m->get_float("_SliderX"), b.fx[3] = m->get_float("_SliderY");
        // Framebuffer pixels are screen pixels times scale.
        const Affine2& a = *to_canvas;
        // Each array is one row of the matrix, and the shader takes its dot product with (x, y,
        // 1). The division by scale turns framebuffer pixels back into screen pixels first; the
        // origin is a plain offset and stays undivided.
        b.to_canvas_x[0] = a.x_axis.x / scale.x, b.to_canvas_x[1] = a.y_axis.x / scale.y, b.to_canvas_x[2] = a.origin.x;
        b.to_canvas_y[0] = a.x_axis.y / scale.x, b.to_canvas_y[1] = a.y_axis.y / scale.y, b.to_canvas_y[2] = a.origin.y;
        return b.effect;
    }
    return Effect::None;
}

// Appends four corners, given in order round the quad, and splits them into the triangles 0-1-2
// and 0-2-3. It also notes in the last batch whether glyphs or plain quads were added, which
// draw() uses to choose the shader variant. The first corner's glyph flag stands for all four.
void UiPass::push_quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    if (!batches_.empty()) {
        Batch& cur = batches_.back();
        (a.glyph > 0.5f ? cur.has_glyphs : cur.has_plain) = true;
    }
    // Indices are relative to the whole frame's vertex array, not to the batch, so draw() needs
    // only an offset into the index buffer.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    vertices_.push_back(d);
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
}

// Queues one image, tinted by its draw colour. Invisible images and empty fills leave before a
// texture is fetched or a batch is opened.
void UiPass::add_image(const Image& image, Vec2 scale, TextureCache& textures, const GlApi& gl,
                       FrameStats& stats) {
    const Color color = image.draw_color();
    if (color.a <= 0) return;
    const auto& sprite = image.sprite();
    const bool partial = image.type == ImageType::Filled && image.fill_amount() < 1.0f;
    if (partial && image.fill_amount() <= 0) return;
    // An image without a sprite texture samples a white one, so the multiplication in the shader
    // leaves just its colour.
    const GLuint tex = sprite && sprite->texture() ? textures.get(gl, sprite->texture(), stats) : textures.white(gl);
    if (!begin_graphic(image, tex, scale)) return;

    Vertex v{};
    pack_color(color, v.color);
    v.glyph = 0;
    if (partial) {
        // The fill's shape is the interface's call; draw what it gives.
        UiGeometry g = image.geometry();
        const auto base = static_cast<uint32_t>(vertices_.size());
        for (const UiVertex& uv : g.vertices) {
            v.x = uv.position.x * scale.x, v.y = uv.position.y * scale.y;
            v.u = uv.uv.x, v.v = uv.uv.y;
            vertices_.push_back(v);
        }
        for (uint32_t i : g.indices)
            if (i < g.vertices.size()) indices_.push_back(base + i);
        return;
    }
    // Whole images are the common case: the same four corners as
    // Image::geometry(), without building its arrays every frame.
    RectTransform* rt = image.rect_transform();
    const Affine2 to_screen = rt->local_to_screen();
    const Rect r = rt->rect();
    const Rect uv = sprite ? sprite->uv_rect() : Rect(0, 0, 1, 1);
    Vertex q[4];
    // Bottom-left, bottom-right, top-right, top-left as fractions of the rectangle. The same
    // fractions pick the corner of the sprite's part of the texture, which keeps position and
    // texture coordinate in step.
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = to_screen.apply(r.min() + corners[i] * r.size());
        q[i] = v;
        q[i].x = p.x * scale.x, q[i].y = p.y * scale.y;
        q[i].u = uv.x + corners[i].x * uv.width;
        q[i].v = uv.y + corners[i].y * uv.height;
    }
    push_quad(q[0], q[1], q[2], q[3]);
}

// Returns the text's lines, laid out again only if one of the inputs stored beside them has
// changed. The cache is keyed by address, and a new object may get the address of a destroyed one;
// the weak owner pointer tells the two apart.
const std::vector<TextLine>& UiPass::layout_of(const Text& text) {
    Layout& l = layouts_[&text];
    const Rect rect = text.rect_transform()->rect();
    const bool same = !l.owner.expired() && l.owner.lock().get() == &text && l.text == text.text() &&
                      l.font_size == text.drawn_font_size() && l.style == text.font_style &&
                      l.alignment == text.alignment && l.line_spacing == text.line_spacing && l.wrap == text.wrap &&
                      l.overflow == text.vertical_overflow && l.rect == rect;
    // Marked before the early return, so a label that is drawn but never changes is not swept out
    // by draw().
    l.used = frame_;
    if (same) return l.lines;
    l.owner = std::const_pointer_cast<Object>(text.shared_from_this());
    l.text = text.text();
    l.font_size = text.drawn_font_size();
    l.style = text.font_style;
    l.alignment = text.alignment;
    l.line_spacing = text.line_spacing;
    l.wrap = text.wrap;
    l.overflow = text.vertical_overflow;
    l.rect = rect;
    l.lines = text.layout();
    return l.lines;
}

// Queues a text's outline copies and then its glyphs. Lines are placed in the element's own units,
// taken to the screen by its transform and to the framebuffer by scale, so text turns and
// stretches with its element.
void UiPass::add_text(const Text& text, Vec2 scale, FontSet& fonts) {
    const Color color = text.draw_color();
    if (color.a <= 0 || text.text().empty() || text.font_size <= 0) return;
    const bool bold = text.font_style == FontStyle::Bold || text.font_style == FontStyle::BoldItalic;
    const bool italic = text.font_style == FontStyle::Italic || text.font_style == FontStyle::BoldItalic;
    FontFace& face = fonts.face(bold ? FaceStyle::Bold : FaceStyle::Regular);
    // If the font set answers both styles with the same face, bold text gets id 0 as well and
    // shares the glyphs already baked for the regular one.
    const int face_id = &face == &fonts.face(FaceStyle::Regular) ? 0 : 1;

    const float screen_px = text.screen_font_size() * scale.y;
    if (screen_px < 1.0f) return;
    const std::vector<TextLine>& lines = layout_of(text);
    // The layout comes first, so a text without lines does not open a batch.
    if (lines.empty() || !begin_graphic(text, 0, scale)) return;

    const int baked = baked_size(screen_px);
    const auto size = static_cast<float>(text.drawn_font_size());
    // With a drawn size of 30 and glyphs baked at 60, each baked pixel covers 0.5 units. The
    // element's transform and scale then bring the glyph back to its size on the screen.
    const float k = size / static_cast<float>(baked);  // element units per baked pixel
    const Affine2 a = text.rect_transform()->local_to_screen();
    // Upright, unturned text lands on whole pixels and stays sharp.
    const bool snap = !italic && std::fabs(a.x_axis.y) < 1e-4f && std::fabs(a.y_axis.x) < 1e-4f &&
                      a.x_axis.x > 0 && a.y_axis.y > 0;
    // The alignment's value modulo 3 becomes 0, 0.5 or 1: the share of a line's width difference
    // that goes to its left.
    const float h_align = static_cast<float>(static_cast<int>(text.alignment) % 3) * 0.5f;
    const float lh = text.line_height();
    const float ascent = face.ascent_em() * size, descent = face.descent_em() * size;

    // shift: screen pixels, for the outline's copies drawn first.
    auto run = [&](Color c, Vec2 shift) {
    Vertex v{};
    pack_color(c, v.color);
    v.glyph = 1;
    for (const TextLine& line : lines) {
        // Layout measured the regular face; a bold line keeps its alignment
        // by shifting for the difference.
        const float drawn = face_id == 0 ? line.width : face.measure_em(line.text) * size;
        // A line laid out 100 wide but drawn 110 wide in bold starts 5 units further left when
        // h_align is 0.5, so it stays centred.
        float pen = line.top_left.x + (line.width - drawn) * h_align;
        // The space left over by ascent and descent is split evenly above and below the line. With
        // a line height of 24, an ascent of 18 and a descent of 4, the baseline lies 19 below the
        // line's top.
        const float baseline = line.top_left.y - (lh - ascent - descent) * 0.5f - ascent;
        const std::string_view s = line.text;
        for (size_t i = 0; i < s.size();) {
            // next_code_point() moves i past the bytes it read, which is why the loop has no step
            // of its own.
            const uint32_t cp = next_code_point(s, i);
            const GlyphSlot* g = atlas_.glyph(face, face_id, baked, cp);
            // A glyph without a bitmap or without width pushes no quad, but the pen still advances
            // below, so spaces keep their place.
            if (g && g->w > 0) {
                const float x0 = pen + static_cast<float>(g->x0) * k;
                const float top = baseline - static_cast<float>(g->y0) * k;
                const float x1 = x0 + static_cast<float>(g->w) * k;
                const float bottom = top - static_cast<float>(g->h) * k;
                Vec2 local[4] = {{x0, bottom}, {x1, bottom}, {x1, top}, {x0, top}};
                if (italic)
                    for (Vec2& p : local) p.x += kItalicSlant * (p.y - baseline);
                Vec2 fb[4];
                // The shift is added after scaling, so an outline keeps its thickness in
                // framebuffer pixels however the element is turned or stretched.
                for (int c = 0; c < 4; ++c) fb[c] = a.apply(local[c]) * scale + shift;
                if (snap) {
                    // The whole quad moves by the rounding of its top-left corner, which keeps its
                    // size. The pen itself is not rounded, so the error of one glyph does not add
                    // up along the line.
                    const Vec2 to_pixel = glm::round(fb[3]) - fb[3];
                    for (Vec2& p : fb) p += to_pixel;
                }
                // Atlas pixels until the frame's text is built (see to_atlas_uv).
                const auto u0 = static_cast<float>(g->x), u1 = static_cast<float>(g->x + g->w);
                const auto v_top = static_cast<float>(g->y), v_bottom = static_cast<float>(g->y + g->h);
                Vertex q[4] = {v, v, v, v};
                // Atlas rows count downwards from the glyph's top, while positions count upwards,
                // so the two lower corners take v_bottom.
                const float us[4] = {u0, u1, u1, u0}, vs[4] = {v_bottom, v_bottom, v_top, v_top};
                for (int c = 0; c < 4; ++c) {
                    q[c].x = fb[c].x, q[c].y = fb[c].y;
                    q[c].u = us[c], q[c].v = vs[c];
                }
                push_quad(q[0], q[1], q[2], q[3]);
            }
            pen += face.advance_em(cp) * size;
        }
    }
    };
    const Color outline = text.draw_outline_color();
    if (outline.a > 0 && text.outline_width > 0) {
        // Eight copies round the glyphs, so the label keeps a rim of its own
        // whatever lies behind it.
        const float w = std::max(1.0f, text.outline_width * screen_px / size);
        for (int i = 0; i < 8; ++i) {
            // Steps of an eighth of a turn, in radians.
            const float t = static_cast<float>(i) * 0.785398163f;
            run(outline, Vec2(std::cos(t), std::sin(t)) * w);
        }
    }
    // The text's own colour goes last, so it covers the middle of the outline copies.
    run(color, {0, 0});
}

// Queues a label of the immediate interface, its shadow first so that the text lies over it.
// Labels have no clip and no effect, so they need a plain batch; its image texture does not
// matter, since glyphs read the atlas.
void UiPass::add_label(const GuiLabel& label, Vec2 screen, Vec2 scale, FontSet& fonts) {
    if (label.text.empty() || label.style.font_size <= 0) return;
    Batch none;
    Batch* cur = batches_.empty() ? nullptr : &batches_.back();
    if (!cur || cur->clipped || cur->effect != Effect::None || cur->models >= 0) {
        none.first = static_cast<uint32_t>(indices_.size());
        batches_.push_back(none);
    }
    // One framebuffer pixel to the right and one down, as y counts upwards here.
    if (label.style.shadow.a > 0) add_label_run(label, label.style.shadow, {1, -1}, screen, scale, fonts);
    if (label.style.color.a > 0) add_label_run(label, label.style.color, {0, 0}, screen, scale, fonts);
}

// Places glyphs directly in framebuffer pixels, without an element transform. Rows are split at
// newlines and are neither wrapped nor aligned.
void UiPass::add_label_run(const GuiLabel& label, Color color, Vec2 shift, Vec2 screen, Vec2 scale,
                           FontSet& fonts) {
    FontFace& face = fonts.face(label.style.bold ? FaceStyle::Bold : FaceStyle::Regular);
    const int face_id = &face == &fonts.face(FaceStyle::Regular) ? 0 : 1;
    const float px = static_cast<float>(label.style.font_size) * scale.y;
    if (px < 1.0f) return;
    const int baked = baked_size(px);
    const float k = px / static_cast<float>(baked);  // framebuffer pixels per baked pixel
    Vertex v{};
    pack_color(color, v.color);
    v.glyph = 1;
    // Top-left screen origin to the framebuffer's bottom-left one.
    const float left = std::round(label.rect.x * scale.x + shift.x);
    // On a screen 600 high, a label at y 20 starts at 580 before scaling.
    float top = std::round((screen.y - label.rect.y) * scale.y + shift.y);
    const float line = px * Text::kLineHeight;
    const std::string_view s = label.text;
    size_t i = 0;
    while (i <= s.size()) {
        // Without a further newline, find() returns npos and the minimum makes it the end of the
        // text. Then i becomes size + 1 and the loop ends. A text ending in a newline gets one
        // last, empty row.
        const size_t end = std::min(s.find('\n', i), s.size());
        const std::string_view row = s.substr(i, end - i);
        // Rounding each row's baseline gives the whole row the same height on the pixel grid, so
        // its glyphs do not jitter against each other.
        const float baseline = std::round(top - (line - (face.ascent_em() + face.descent_em()) * px) * 0.5f -
                                          face.ascent_em() * px);
        float pen = left;
        for (size_t j = 0; j < row.size();) {
            const uint32_t cp = next_code_point(row, j);
            const GlyphSlot* g = atlas_.glyph(face, face_id, baked, cp);
            if (g && g->w > 0) {
                const float x0 = std::round(pen + static_cast<float>(g->x0) * k);
                const float y1 = baseline - static_cast<float>(g->y0) * k;
                const float x1 = x0 + static_cast<float>(g->w) * k;
                const float y0 = y1 - static_cast<float>(g->h) * k;
                const auto u0 = static_cast<float>(g->x), u1 = static_cast<float>(g->x + g->w);
                const auto vt = static_cast<float>(g->y), vb = static_cast<float>(g->y + g->h);
                Vertex q[4] = {v, v, v, v};
                const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
                const float us[4] = {u0, u1, u1, u0}, vs[4] = {vb, vb, vt, vt};
                for (int c = 0; c < 4; ++c) q[c].x = xs[c], q[c].y = ys[c], q[c].u = us[c], q[c].v = vs[c];
                push_quad(q[0], q[1], q[2], q[3]);
            }
            pen += face.advance_em(cp) * px;
        }
        top -= line;
        i = end + 1;
    }
}

// Returns the shader variant for these features, building it on first use. The result is never
// null, but its program id is 0 after a failed build, so callers must check that before drawing
// with it.
const UiPass::Program* UiPass::program_for(const GlApi& gl, Effect effect, bool image, bool glyph) {
    const auto e = static_cast<size_t>(effect);
    // Four variants per effect: image adds 1 and glyph adds 2. A shake with both is 1 * 4 + 3 = 7.
    Program& p = programs_[e * 4 + (image ? 1u : 0u) + (glyph ? 2u : 0u)];
    if (!p.tried) {
        // Set before the build, so a variant that fails is not compiled again every frame.
        p.tried = true;
        std::string defines = "#define EFFECT " + std::to_string(e) + "\n#define IMAGE " + (image ? "1" : "0") +
                              "\n#define GLYPH " + (glyph ? "1" : "0") + "\n";
        auto with_defines = [&](const char* src) {
            std::string s(src);
            // GLSL wants #version before everything else but comments and blank space, so the
            // defines go in after the first line.
            s.insert(s.find('\n') + 1, defines);
            return s;
        };
        const std::string vs = with_defines(kVertexSrc), fs = with_defines(kFragmentSrc);
        if (p.program.build(gl, "interface", vs.c_str(), fs.c_str(), {"a_position", "a_uv", "a_color", "a_glyph"})) {
            p.to_ndc = p.program.uniform(gl, "u_to_ndc");
            p.image = p.program.uniform(gl, "u_image");
            p.atlas = p.program.uniform(gl, "u_atlas");
            p.fx = p.program.uniform(gl, "u_fx");
            p.to_canvas_x = p.program.uniform(gl, "u_to_canvas_x");
            p.to_canvas_y = p.program.uniform(gl, "u_to_canvas_y");
        }
    }
    return &p;
}

// Divides glyph coordinates by the atlas size, so pixel 256 of 1024 becomes 0.25. It must run
// exactly once a frame, after the last glyph quad: a second run would divide again, and a glyph
// added later would keep raw pixels. Plain quads are left alone.
void UiPass::to_atlas_uv() {
    // The atlas may have grown while the text was built, so a glyph's place
    // becomes a texture coordinate only against the size it ends with.
    const float inv = 1.0f / static_cast<float>(atlas_.size());
    for (Vertex& v : vertices_)
        if (v.glyph > 0.5f) v.u *= inv, v.v *= inv;
}

// Brings the GPU's copy of the atlas up to date on texture unit 1. A missing texture or a new
// generation needs the whole image, since its size may have changed; otherwise only the rows
// touched since the last upload are sent.
void UiPass::upload_atlas(const GlApi& gl) {
    const int s = atlas_.size();
    gl.ActiveTexture(GL_TEXTURE1);
    if (!atlas_tex_ || atlas_generation_ != atlas_.generation()) {
        if (!atlas_tex_) gl.GenTextures(1, &atlas_tex_);
        gl.BindTexture(GL_TEXTURE_2D, atlas_tex_);
        // Rows are tightly packed single bytes. GL's default alignment of 4 would misread any row
        // whose length is not a multiple of 4.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, s, s, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlas_generation_ = atlas_.generation();
    } else {
        gl.BindTexture(GL_TEXTURE_2D, atlas_tex_);
        if (atlas_.dirty_lo() < atlas_.dirty_hi()) {
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const int lo = atlas_.dirty_lo(), rows = atlas_.dirty_hi() - lo;
            // Whole rows are sent, so the data starts lo * s bytes in and needs no row length set.
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, lo, s, rows, GL_RED, GL_UNSIGNED_BYTE,
                             atlas_.pixels().data() + static_cast<size_t>(lo) * static_cast<size_t>(s));
        }
    }
    atlas_.mark_uploaded();
    // Other texture binds in this pass expect unit 0 to be active.
    gl.ActiveTexture(GL_TEXTURE0);
}

// Queues a flat rectangle between two opposite corners in framebuffer pixels. Callers run
// begin_flat_batch() first, because this function opens no batch itself.
void UiPass::push_rect(Vec2 lo, Vec2 hi, const uint8_t color[4]) {
    Vertex v{};
    std::copy(color, color + 4, v.color);
    v.glyph = 0;
    v.u = v.v = 0.5f;
    Vertex q[4] = {v, v, v, v};
    q[0].x = lo.x, q[0].y = lo.y;
    q[1].x = hi.x, q[1].y = lo.y;
    q[2].x = hi.x, q[2].y = hi.y;
    q[3].x = lo.x, q[3].y = hi.y;
    push_quad(q[0], q[1], q[2], q[3]);
}

// Opens a batch without texture, clip or effect unless the last one already is like that. With
// texture 0 the shader variant has no image to sample, so the rectangles show their bare vertex
// colours. A batch of text alone also qualifies.
void UiPass::begin_flat_batch() {
    Batch* cur = batches_.empty() ? nullptr : &batches_.back();
    if (!cur || cur->models >= 0 || cur->clipped || cur->texture != 0 || cur->effect != Effect::None) {
        Batch b;
        b.first = static_cast<uint32_t>(indices_.size());
        batches_.push_back(b);
    }
}

// Frames the control that navigation has highlighted with a light ring just inside its box and a
// dark one just outside, so that it stands out on both bright and dark backgrounds.
void UiPass::add_focus_ring(const Rect& box, Vec2 scale) {
    begin_flat_batch();
    const Vec2 lo = box.min() * scale, hi = box.max() * scale;
    // Thick enough to see on a high-density screen, in framebuffer pixels.
    const float t = std::max(3.0f, std::round(3 * scale.y));
    const uint8_t dark[4] = {20, 20, 30, 170}, light[4] = {255, 236, 140, 255};
    // The side bars stop short of the top and bottom bars. Overlapping corners would blend twice
    // and show darker in the translucent ring.
    auto ring = [&](Vec2 a, Vec2 b, float w, const uint8_t c[4]) {
        push_rect(a, {b.x, a.y + w}, c);
        push_rect({a.x, b.y - w}, b, c);
        push_rect({a.x, a.y + w}, {a.x + w, b.y - w}, c);
        push_rect({b.x - w, a.y + w}, {b.x, b.y - w}, c);
    };
    // The outer ring is grown by exactly its own width, so it ends where the light ring begins.
    // With t at 5, it is 3 pixels wide.
    ring(lo - Vec2(t * 0.6f), hi + Vec2(t * 0.6f), t * 0.6f, dark);
    ring(lo, hi, t, light);
}

// Draws a fixed message as small squares, one for each set dot of the built-in font, so it needs
// neither a font file nor the atlas. Sizes are counted in dots first and multiplied by the pixels
// per dot afterwards.
void UiPass::add_no_font_notice(int fb_w, int fb_h) {
    static constexpr std::string_view kLines[] = {
        "NO FONT FOUND:",
        "THE GAME'S TEXTS CANNOT BE DRAWN.",
        "INSTALL FONTS-DEJAVU-CORE",
        "OR SET ZELVRIN_FONT_DIR",
    };
    namespace nf = notice_font;
    size_t longest = 0;
    for (std::string_view line : kLines) longest = std::max(longest, line.size());
    // The extra 2 leaves a margin of one dot on either side of the longest line.
    const float cells_wide = static_cast<float>(longest * nf::kAdvance + 2);
    const float line_h = nf::kRows + 3;
    const float cells_high = static_cast<float>(std::size(kLines)) * line_h + 2;
    // Whole framebuffer pixels per dot, as large as fits a fifth of the height.
    const float dot = std::max(1.0f, std::floor(std::min(static_cast<float>(fb_w) * 0.9f / cells_wide,
                                                         static_cast<float>(fb_h) * 0.2f / cells_high)));
    // Framebuffer rows count up from the bottom; the panel hangs from the top.
    const float top = static_cast<float>(fb_h) - std::round(static_cast<float>(fb_h) * 0.04f);
    const float left = std::round((static_cast<float>(fb_w) - cells_wide * dot) / 2);
    begin_flat_batch();
    const uint8_t panel[4] = {10, 10, 16, 220}, ink[4] = {255, 255, 255, 255};
    push_rect({left, top - cells_high * dot}, {left + cells_wide * dot, top}, panel);
    for (size_t l = 0; l < std::size(kLines); ++l) {
        const std::string_view line = kLines[l];
        // Centres a shorter line between the margins: half of the dots it leaves unused go to its
        // left.
        const float x0 = left + dot * (1 + (cells_wide - 2 - static_cast<float>(line.size() * nf::kAdvance)) / 2);
        const float y0 = top - dot * (2 + static_cast<float>(l) * line_h);
        for (size_t i = 0; i < line.size(); ++i)
            for (int y = 0; y < nf::kRows; ++y)
                for (int x = 0; x < nf::kColumns; ++x)
                    if (nf::dot(line[i], x, y)) {
                        const Vec2 at{std::round(x0 + dot * static_cast<float>(i * nf::kAdvance + x)),
                                      y0 - dot * static_cast<float>(y + 1)};
                        push_rect(at, at + Vec2(dot), ink);
                    }
    }
}

// Sets the GL state that quad batches rely on. It runs before the first batch and again after each
// model run, because the scene pass works with its own state. Forgetting current_ makes the next
// batch bind its program again.
void UiPass::restore_state(const GlApi& gl, int fb_w, int fb_h, TextureCache& textures) {
    gl.Viewport(0, 0, fb_w, fb_h);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Alpha has factors of its own so that the target's alpha gathers coverage: 0.5 drawn over 0.5
    // gives 0.75. Using the source alpha there as well would give only 0.5.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    current_ = nullptr;
    gl.BindVertexArray(vao_);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, atlas_tex_);
    // Unit 0 is left active because the batch loop binds each image texture without choosing a
    // unit.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, textures.white(gl));
}

// Builds the frame's quads and batches, uploads them and draws them, in that order. The lists are
// rebuilt on every call, while glyphs, text layouts, programs and buffers are kept between calls.
// A null fonts skips texts and labels and shows a notice instead.
void UiPass::draw(const GlApi& gl, const World& w, int fb_w, int fb_h, TextureCache& textures, FontSet* fonts,
                  ScenePass& scene, MeshCache& meshes, const SceneLook& look, FrameStats& stats) {
    ++frame_;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    model_runs_.clear();
    const size_t glyphs_before = atlas_.glyph_count();

    const std::vector<UiDrawItem> list = UiSystem::draw_list(w);
    for (const UiDrawItem& item : list) {
        const Vec2 screen = item.canvas->screen_size();
        // Framebuffer pixels per screen pixel, worked out for each item since its canvas supplies
        // the screen size.
        const Vec2 scale{static_cast<float>(fb_w) / screen.x, static_cast<float>(fb_h) / screen.y};
        if (item.model) {
            add_model(*item.model, *item.canvas, scale);
        } else if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
            add_image(*image, scale, textures, gl, stats);
        } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            if (fonts) add_text(*text, scale, *fonts);
        }
    }
    // Added after the whole draw list, so these labels lie on top of the canvases.
    if (const auto* gui = w.system<ImmediateGui>(); gui && fonts) {
        const Vec2 screen = w.input().screen_size();
        const Vec2 scale{static_cast<float>(fb_w) / screen.x, static_cast<float>(fb_h) / screen.y};
        for (const GuiLabel& label : gui->labels()) add_label(label, screen, scale, *fonts);
    }
    stats.glyphs_baked += static_cast<int>(atlas_.glyph_count() - glyphs_before);
    // All glyph quads exist by now. The focus ring and the notice that may follow are plain
    // rectangles, which this conversion would not touch anyway.
    to_atlas_uv();
    if (const UiSystem* ui = w.system<UiSystem>())
        if (auto box = ui->navigation().highlight()) {
            const Vec2 screen = w.input().screen_size();
            // A control as large as the screen (a tap-anywhere area) gets its
            // frame just inside the screen's edge, where it can be seen.
            const float in = 5;
            *box = box->intersect({in, in, screen.x - 2 * in, screen.y - 2 * in});
            // The minimum of 1 keeps a screen size of zero from causing a division by zero.
            add_focus_ring(*box, {static_cast<float>(fb_w) / std::max(1.0f, screen.x),
                                  static_cast<float>(fb_h) / std::max(1.0f, screen.y)});
        }

    // Without a font the player would see a game of blank labels and not
    // know why; the notice is drawn with the dots built into the program.
    if (!fonts) add_no_font_notice(fb_w, fb_h);

    // Runs once the frame's texts are built, when no reference from layout_of() is in use any
    // more. Entries go when their text has been destroyed or was not drawn for more than
    // kLayoutSweepFrames frames.
    if (frame_ % kLayoutSweepFrames == 0) {
        std::erase_if(layouts_, [&](const auto& kv) {
            return kv.second.owner.expired() || frame_ - kv.second.used > kLayoutSweepFrames;
        });
    }

    if (!batches_.empty()) {
        upload_atlas(gl);
        // Bound before the index data is sent: the element buffer is reached through the vertex
        // array.
        gl.BindVertexArray(vao_);
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
        const size_t vbytes = vertices_.size() * sizeof(Vertex), ibytes = indices_.size() * sizeof(uint32_t);
        // Half as much again is reserved, so an interface that grows a little each frame does not
        // need a larger buffer every time. The capacity does not shrink until destroy().
        if (vbytes > vbo_bytes_) vbo_bytes_ = vbytes + vbytes / 2;
        if (ibytes > ebo_bytes_) ebo_bytes_ = ibytes + ibytes / 2;
        // A frame with only model batches has no vertices and skips the upload.
        if (vbytes > 0) {
            // Asking for fresh storage with no data lets the driver keep the old block for draws
            // still in flight, so the write that follows need not wait for them.
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_bytes_), nullptr, GL_STREAM_DRAW);
            gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices_.data());
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ebo_bytes_), nullptr, GL_STREAM_DRAW);
            gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices_.data());
        }

        restore_state(gl, fb_w, fb_h, textures);
        // A new number marks every program's frame uniforms as out of date; each is refreshed when
        // a batch first uses it.
        ++serial_;
        bool scissor = false;
        for (size_t i = 0; i < batches_.size(); ++i) {
            const Batch& b = batches_[i];
            if (b.models >= 0) {
                // The scene pass receives the clip as an argument, so the scissor of an earlier
                // quad batch must not be left on for it.
                if (scissor) gl.Disable(GL_SCISSOR_TEST);
                scissor = false;
                const ModelRun& run = model_runs_[static_cast<size_t>(b.models)];
                scene.draw_models(gl, w, *run.camera, run.models, fb_w, fb_h, b.clipped ? b.clip : nullptr, look,
                                  textures, meshes, stats);
                restore_state(gl, fb_w, fb_h, textures);
                continue;
            }
            // A batch stores only its start; it ends where the next one begins, or at the end of
            // the indices for the last.
            const uint32_t end = i + 1 < batches_.size() ? batches_[i + 1].first : static_cast<uint32_t>(indices_.size());
            // Empty batches do occur, for instance when a text's glyphs have no bitmaps.
            if (end <= b.first) continue;
            if (b.clipped) {
                if (!scissor) gl.Enable(GL_SCISSOR_TEST);
                scissor = true;
                gl.Scissor(b.clip[0], b.clip[1], b.clip[2], b.clip[3]);
            } else if (scissor) {
                gl.Disable(GL_SCISSOR_TEST);
                scissor = false;
            }
            const Program* p = program_for(gl, b.effect, b.has_plain && b.texture != 0, b.has_glyphs);
            // A variant that did not build costs the batches that need it, while the rest of the
            // interface is still drawn.
            if (!p->program.id()) continue;
            if (current_ != p) {
                gl.UseProgram(p->program.id());
                current_ = p;
            }
            // Uniforms stay with their program, so one upload per frame is enough even if a model
            // run in between made the pass bind the program again.
            if (p->serial != serial_) {
                p->serial = serial_;
                // Scales by 2 / size and shifts by -1, which takes pixel 0 to -1 and pixel fb_w to
                // 1.
                gl.Uniform4f(p->to_ndc, 2.0f / static_cast<float>(fb_w), 2.0f / static_cast<float>(fb_h), -1.0f,
                             -1.0f);
                gl.Uniform1i(p->image, 0);
                gl.Uniform1i(p->atlas, 1);
            }
            // A variant that does not use one of these uniforms has location -1 for it, and GL
            // ignores writes to that.
            if (b.effect != Effect::None) {
                gl.Uniform4f(p->fx, b.fx[0], b.fx[1], b.fx[2], b.fx[3]);
                gl.Uniform3f(p->to_canvas_x, b.to_canvas_x[0], b.to_canvas_x[1], b.to_canvas_x[2]);
                gl.Uniform3f(p->to_canvas_y, b.to_canvas_y[0], b.to_canvas_y[1], b.to_canvas_y[2]);
            }
            gl.BindTexture(GL_TEXTURE_2D, b.texture ? b.texture : textures.white(gl));
            // The last argument is an offset in bytes: a batch starting at index 12 begins at byte
            // 48.
            gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - b.first), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(b.first) * sizeof(uint32_t)));
            ++stats.draw_calls;
            ++stats.ui_batches;
            stats.triangles += static_cast<int>((end - b.first) / 3);
        }
        // Leaves scissor, blending, vertex array and program switched off for whatever draws next.
        if (scissor) gl.Disable(GL_SCISSOR_TEST);
        gl.Disable(GL_BLEND);
        gl.BindVertexArray(0);
        gl.UseProgram(0);
    }

    // Checked after drawing, because this frame's quads still point into the old atlas. Resetting
    // it earlier would leave their coordinates aimed at other glyphs.
    if (atlas_.full()) {
        // Too many sizes and characters at once: start over, larger while it
        // can grow. What was skipped this frame is baked into the new one.
        if (!warned_atlas_ && atlas_.size() >= GlyphAtlas::kMaxSize) {
            log::warning("render: the glyph atlas is full; texts are baked again from the next frame");
            warned_atlas_ = true;
        }
        atlas_.reset_after_overflow();
    }
}

}  // namespace zel::render
