#pragma once
// The interface pass: every drawn graphic in UiSystem::draw_list order
// (canvases in rising sorting order, camera-space under overlay at a tie),
// images from their geometry and texts as glyph quads from the shared atlas,
// clipped by their rect masks, and last the frame of the menus' keyboard
// focus while it shows (ui/navigation.h). Quads go into one buffer and are drawn in as
// few batches as the order allows: a batch ends only where the image texture
// or the clip changes, since glyphs sample their own texture unit.
//
// A graphic with a material of one of the ui_shader names (ui/graphic.h)
// draws in a batch of its own with that effect: the shake moves its vertices
// by a noise of "_ProgressRate" scaled by "_ShakeStrength"; the rect hole
// clears the fragments inside "_Center" +- ("_SliderX", "_SliderY") of its
// root canvas, with a soft edge two canvas units wide. Other materials draw
// the default way.
//
// The immediate-mode labels of the frame (ui/immediate_gui.h) draw last,
// over every canvas, each with its shadow.
//
// Widgets of camera-space canvases are drawn flat, where their camera sees
// the canvas plane (the same pixels as the layout); the 3D models among them
// are drawn in their turn by the scene pass's draw_models(), each run of
// them depth-tested on its own (ui/canvas.h).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/scene_pass.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text.h"

namespace zel {
class World;
}

namespace zel::render {

class UiPass {
public:
    bool init(const GlApi& gl);
    void destroy(const GlApi& gl);

    // fonts may be null: texts are then skipped, and a notice over the frame
    // says that no font was found. The scene pass draws the
    // models of camera-space canvases.
    void draw(const GlApi& gl, const World& w, int fb_w, int fb_h, TextureCache& textures, FontSet* fonts,
              ScenePass& scene, MeshCache& meshes, const SceneLook& look, FrameStats& stats);

    const GlyphAtlas& atlas() const { return atlas_; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t color[4];
        float glyph;  // 1 samples the glyph atlas' coverage, 0 the image
    };
    enum class Effect : int { None = 0, Shake = 1, RectHole = 2 };
    struct Batch {
        GLuint texture = 0;  // 0 until an image names one
        bool clipped = false;
        int clip[4] = {0, 0, 0, 0};
        uint32_t first = 0, count = 0;
        Effect effect = Effect::None;
        float fx[4] = {0, 0, 0, 0};  // shake: strength, progress, pixels; hole: centre, half sizes
        // Framebuffer pixel -> root canvas units, as two rows (hole only).
        float to_canvas_x[3] = {0, 0, 0}, to_canvas_y[3] = {0, 0, 0};
        int models = -1;  // a run of models: its index in model_runs_
        bool has_plain = false;   // quads that sample the image (or are flat when it is 0)
        bool has_glyphs = false;  // quads that sample the glyph atlas
    };
    // One compiled variant of the interface shader; tried once.
    struct Program {
        GlProgram program;
        bool tried = false;
        GLint to_ndc = -1, image = -1, atlas = -1, fx = -1, to_canvas_x = -1, to_canvas_y = -1;
        mutable uint64_t serial = 0;  // the draw whose frame-wide uniforms it holds
    };
    struct ModelRun {
        const Camera* camera = nullptr;
        std::vector<ScenePass::Model> models;
    };
    struct Layout {
        std::weak_ptr<Object> owner;
        std::string text;
        int font_size = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float line_spacing = 0;
        bool wrap = true;
        VerticalOverflow overflow = VerticalOverflow::Truncate;
        Rect rect;
        uint64_t used = 0;  // the frame it was last drawn in
        std::vector<TextLine> lines;
    };

    bool begin_graphic(const Graphic& g, GLuint texture, Vec2 scale);
    // The effect of the graphic's material, with its uniforms; None for none.
    static Effect effect_of(const Graphic& g, Vec2 scale, Batch& b);
    void add_model(MeshRenderer& model, const Canvas& canvas, Vec2 scale);
    // The keyboard focus's frame: a light ring inside a dark one, over everything.
    void add_focus_ring(const Rect& screen_box, Vec2 scale);
    // The notice drawn when there is no font: a dark panel at the top with
    // white dot letters.
    void add_no_font_notice(int fb_w, int fb_h);
    // Continues the last batch when it draws flat quads, else starts one.
    void begin_flat_batch();
    void push_rect(Vec2 lo, Vec2 hi, const uint8_t color[4]);
    void restore_state(const GlApi& gl, int fb_w, int fb_h, TextureCache& textures);
    void add_image(const Image& image, Vec2 scale, TextureCache& textures, const GlApi& gl, FrameStats& stats);
    void add_text(const Text& text, Vec2 scale, FontSet& fonts);
    void add_label(const GuiLabel& label, Vec2 screen, Vec2 scale, FontSet& fonts);
    void add_label_run(const GuiLabel& label, Color color, Vec2 shift, Vec2 screen, Vec2 scale, FontSet& fonts);
    const std::vector<TextLine>& layout_of(const Text& text);
    void push_quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void to_atlas_uv();
    void upload_atlas(const GlApi& gl);

    const Program* program_for(const GlApi& gl, Effect effect, bool image, bool glyph);

    Program programs_[12];  // by effect, then image and glyph bits
    const Program* current_ = nullptr;
    uint64_t serial_ = 0;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    size_t vbo_bytes_ = 0, ebo_bytes_ = 0;
    GLuint atlas_tex_ = 0;
    uint64_t atlas_generation_ = 0;
    GlyphAtlas atlas_;
    bool warned_atlas_ = false;

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<ModelRun> model_runs_;
    std::unordered_map<const Text*, Layout> layouts_;
    uint64_t frame_ = 0;
};

}  // namespace zel::render
