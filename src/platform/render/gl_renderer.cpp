#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/render/font.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_recorder.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/scene_pass.h"
#include "platform/render/ui_pass.h"
#include "platform/ui/image.h"
#include "platform/scene/camera.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace zel::render {
namespace {

// Assets die with scenes; their GPU copies are swept this often.
constexpr uint64_t kCollectEveryFrames = 120;

TextMeasure measure_with(std::shared_ptr<FontSet> fonts, FaceStyle style = FaceStyle::Regular) {
    // The measure owns its font set, so it outlives any renderer.
    return [fonts = std::move(fonts), style](std::string_view utf8, int font_size) {
        return fonts->face(style).measure_em(utf8) * static_cast<float>(font_size);
    };
}

void install_measures(const std::shared_ptr<FontSet>& fonts) {
    Text::set_measure(measure_with(fonts));
    Text::set_bold_measure(measure_with(fonts, FaceStyle::Bold));
}

}  // namespace

bool install_text_measure(const std::string& font_dir) {
    auto fonts = shared_font_set(font_dir);
    if (!fonts) return false;
    install_measures(fonts);
    return true;
}

struct Renderer::Impl {
    GlApi gl;
    GlRecorder recorder;
    bool ready = false;
    SceneLook look;
    FrameStats stats;
    std::shared_ptr<FontSet> fonts;
    TextureCache textures;
    MeshCache meshes;
    ScenePass scene;
    UiPass ui;
    uint64_t frames = 0;

    struct Offscreen {
        GLuint fbo = 0, color = 0, depth = 0;
        bool color_is_texture = false;
        int width = 0, height = 0;
    };
    Offscreen offscreen;
    // The smaller buffer the scene draws into while scene_scale < 1; its
    // colour is a texture, which a draw stretches over the target.
    Offscreen scene_target;
    float scene_scale = 1;
    // The stretch: one triangle over the whole target sampling the scene.
    // A software GPU (a browser's SwiftShader) shades such a draw at about
    // twice the speed of the filtered blit it replaced. Built at the first
    // scaled frame, so a screen that never scales never compiles it.
    GlProgram stretch;
    GLuint stretch_vao = 0;
    bool stretch_failed = false;

    void free_buffer(Offscreen& o) {
        if (o.fbo) gl.DeleteFramebuffers(1, &o.fbo);
        if (o.color && o.color_is_texture) gl.DeleteTextures(1, &o.color);
        else if (o.color) gl.DeleteRenderbuffers(1, &o.color);
        if (o.depth) gl.DeleteRenderbuffers(1, &o.depth);
        o = {};
    }
    void free_offscreen() { free_buffer(offscreen); }
    bool make_buffer(Offscreen& o, int width_px, int height_px, bool color_texture = false);
    bool make_stretch();
    void stretch_scene(const GlApi& api, int width_px, int height_px);
    void bind_target(const GlApi& api) const { api.BindFramebuffer(GL_FRAMEBUFFER, offscreen.fbo); }
    bool frame(const World& w, int width_px, int height_px, bool force);
    void draw_cameras(const GlApi& api, const World& w, int width_px, int height_px, int hidden_rows);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() { shutdown(); }

bool Renderer::ready() const { return impl_->ready; }
const FrameStats& Renderer::stats() const { return impl_->stats; }
int Renderer::glyph_atlas_size() const { return impl_->ui.atlas().size(); }
const SceneLook& Renderer::look() const { return impl_->look; }
void Renderer::set_look(const SceneLook& look) { impl_->look = look; }

std::string Renderer::gl_renderer_name() const {
    if (!impl_->ready) return {};
    const GLubyte* s = impl_->gl.GetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool Renderer::init(GlProcLoader loader, const RendererOptions& options) {
    Impl& d = *impl_;
    if (d.ready) return true;
    if (!d.gl.load(loader)) return false;
    d.recorder.bind(d.gl);
    if (!d.scene.init(d.gl) || !d.ui.init(d.gl)) {
        d.scene.destroy(d.gl);
        d.ui.destroy(d.gl);
        return false;
    }
    d.look = options.look;
    d.fonts = shared_font_set(options.font_dir);
    if (d.fonts && options.install_text_measure) install_measures(d.fonts);
    d.ready = true;
    log::info("render: GL ready on " + gl_renderer_name());
    return true;
}

void Renderer::shutdown() {
    Impl& d = *impl_;
    if (!d.ready) return;
    d.scene.destroy(d.gl);
    d.ui.destroy(d.gl);
    d.textures.destroy(d.gl);
    d.meshes.destroy(d.gl);
    d.free_offscreen();
    d.free_buffer(d.scene_target);
    d.stretch.destroy(d.gl);
    if (d.stretch_vao) d.gl.DeleteVertexArrays(1, &d.stretch_vao);
    d.stretch_vao = 0;
    d.stretch_failed = false;
    d.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    d.ready = false;
}

void Renderer::set_scene_scale(float scale) {
    if (std::isnan(scale)) return;
    impl_->scene_scale = std::clamp(scale, 0.1f, 1.0f);
}

float Renderer::scene_scale() const { return impl_->scene_scale; }

bool Renderer::set_offscreen(int width_px, int height_px) {
    Impl& d = *impl_;
    if (!d.ready) return false;
    d.recorder.forget();
    if (width_px <= 0 || height_px <= 0) {
        d.free_offscreen();
        d.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    if (d.offscreen.fbo && d.offscreen.width == width_px && d.offscreen.height == height_px) return true;
    if (!d.make_buffer(d.offscreen, width_px, height_px)) {
        d.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

// Leaves the new buffer bound.
bool Renderer::Impl::make_buffer(Offscreen& o, int width_px, int height_px, bool color_texture) {
    free_buffer(o);
    gl.GenFramebuffers(1, &o.fbo);
    o.color_is_texture = color_texture;
    if (color_texture) {
        gl.GenTextures(1, &o.color);
        gl.BindTexture(GL_TEXTURE_2D, o.color);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_px, height_px, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.BindTexture(GL_TEXTURE_2D, 0);
    } else {
        gl.GenRenderbuffers(1, &o.color);
        gl.BindRenderbuffer(GL_RENDERBUFFER, o.color);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_px, height_px);
    }
    gl.GenRenderbuffers(1, &o.depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, o.depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_px, height_px);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, o.fbo);
    if (color_texture)
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o.color, 0);
    else
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, o.color);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, o.depth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("render: cannot make an offscreen framebuffer of " + std::to_string(width_px) + "x" +
                   std::to_string(height_px));
        free_buffer(o);
        return false;
    }
    o.width = width_px;
    o.height = height_px;
    return true;
}

void Renderer::draw(const World& w, int width_px, int height_px) { impl_->frame(w, width_px, height_px, true); }

bool Renderer::draw_if_changed(const World& w, int width_px, int height_px) {
    return impl_->frame(w, width_px, height_px, false);
}

void Renderer::forget_last_frame() { impl_->recorder.forget(); }

bool Renderer::Impl::frame(const World& w, int width_px, int height_px, bool force) {
    stats = {};
    if (!ready || width_px < 1 || height_px < 1) return false;
    const int scene_w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_px) * scene_scale)));
    const int scene_h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_px) * scene_scale)));
    bool scaled = scene_w < width_px || scene_h < height_px;
    if (scaled && !make_stretch()) scaled = false;
    if (scaled && (scene_target.width != scene_w || scene_target.height != scene_h)) {
        // A buffer that cannot be made is not asked for again at this size;
        // the scene then draws at full size.
        if (!make_buffer(scene_target, scene_w, scene_h, true)) scene_target = {};
        scene_target.width = scene_w;
        scene_target.height = scene_h;
        recorder.forget();
    } else if (!scaled && scene_target.width) {
        free_buffer(scene_target);
        recorder.forget();
    }
    scaled = scaled && scene_target.fbo;

    // A forced frame goes to GL directly; only a frame that may be skipped
    // is recorded to be compared with the last one made.
    if (force) recorder.forget();
    const GlApi& api = force ? gl : recorder.api();
    if (!force) recorder.begin();
    bind_target(api);

    // Whatever no camera covers shows black, as with no camera at all.
    api.Viewport(0, 0, width_px, height_px);
    api.Disable(GL_SCISSOR_TEST);
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    api.DepthMask(GL_TRUE);
    api.ClearColor(0, 0, 0, 1);
    api.ClearDepth(1.0);

    if (scaled) {
        // The stretched scene covers every pixel of the target (black where
        // no camera draws) and the interface tests no depth (its models
        // clear their own), so the full-size target is never cleared.
        api.BindFramebuffer(GL_FRAMEBUFFER, scene_target.fbo);
        api.Viewport(0, 0, scene_w, scene_h);
        api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // One row more than the interface hides: the filtered stretch would
        // otherwise blend a row of black into the scene's last shown row.
        const int hidden_rows = std::max(0, Image::world_rows_hidden(w, scene_w, scene_h) - 1);
        draw_cameras(api, w, scene_w, scene_h, hidden_rows);
        stretch_scene(api, width_px, height_px);
    } else {
        api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_cameras(api, w, width_px, height_px, Image::world_rows_hidden(w, width_px, height_px));
    }
    ui.draw(api, w, width_px, height_px, textures, fonts.get(), scene, meshes, look, stats);
    const bool made = force ? true : recorder.end(false);
    stats.made = made;

    if (++frames % kCollectEveryFrames == 0) {
        textures.collect(gl);
        meshes.collect(gl);
    }
    return made;
}

namespace {

// Three corners (-1,-1), (3,-1) and (-1,3) cover the screen with one
// triangle; no vertex buffer is read.
const char* kStretchVertexSrc = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kStretchFragmentSrc = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 o_color;
void main() { o_color = vec4(texture(u_scene, v_uv).rgb, 1.0); }
)";

}  // namespace

bool Renderer::Impl::make_stretch() {
    if (stretch.id()) return true;
    if (stretch_failed) return false;
    // A driver that does not take it draws the scene at full size.
    if (!stretch.build(gl, "stretch", kStretchVertexSrc, kStretchFragmentSrc, {})) {
        stretch_failed = true;
        return false;
    }
    gl.UseProgram(stretch.id());
    gl.Uniform1i(stretch.uniform(gl, "u_scene"), 0);
    gl.UseProgram(0);
    gl.GenVertexArrays(1, &stretch_vao);
    recorder.forget();
    return true;
}

// Leaves the target bound with its whole viewport; the interface's pass
// sets the state it draws with.
void Renderer::Impl::stretch_scene(const GlApi& api, int width_px, int height_px) {
    bind_target(api);
    api.Viewport(0, 0, width_px, height_px);
    api.Disable(GL_SCISSOR_TEST);
    api.Disable(GL_DEPTH_TEST);
    api.Disable(GL_BLEND);
    api.Disable(GL_CULL_FACE);
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    api.UseProgram(stretch.id());
    api.BindVertexArray(stretch_vao);
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, scene_target.color);
    api.DrawArrays(GL_TRIANGLES, 0, 3);
    api.BindTexture(GL_TEXTURE_2D, 0);
    api.BindVertexArray(0);
    api.UseProgram(0);
}

void Renderer::Impl::draw_cameras(const GlApi& api, const World& w, int width_px, int height_px, int hidden_rows) {
    for (Camera* camera : Camera::all(w))
        if (camera->is_active_and_enabled())
            scene.draw(api, w, *camera, width_px, height_px, hidden_rows, look, textures, meshes, stats);
}

void Renderer::finish() {
    if (impl_->ready) impl_->gl.Finish();
}

std::vector<uint8_t> Renderer::read_pixels(int width_px, int height_px) {
    Impl& d = *impl_;
    std::vector<uint8_t> out;
    if (!d.ready || width_px < 1 || height_px < 1) return out;
    const GlApi& gl = d.gl;
    d.bind_target(gl);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(width_px) * 4;
    out.resize(row * static_cast<size_t>(height_px));
    gl.ReadPixels(0, 0, width_px, height_px, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL reads bottom row first; images keep the top row first.
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height_px / 2; ++y) {
        uint8_t* a = out.data() + static_cast<size_t>(y) * row;
        uint8_t* b = out.data() + static_cast<size_t>(height_px - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return out;
}

}  // namespace zel::render
