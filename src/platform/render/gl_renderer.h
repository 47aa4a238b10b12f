#pragma once
// The OpenGL 3.3 core backend. Each frame it draws a world's enabled cameras
// in rising depth (meshes, particles, trails on the layers each camera
// renders) and then the world's interface (canvases in rising sorting order,
// camera-space ones under overlay ones at the same order, and the models of
// camera-space canvases among their widgets) into the current GL context.
//
// Threads and contexts: every call but install_text_measure() needs the GL
// context that init() ran in to be current on the calling thread.
//
// Interface coordinates: the interface lays itself out in the world's
// Input::screen_size(); draw() stretches that onto the width x height pixels
// it is given, so a window whose drawable is larger than its logical size
// (high-DPI) gets crisp text baked at the drawable's size.
//
// Lighting: up to four enabled lights of the world (directional or point)
// plus Light::ambient; a world with no light gets a soft key light from
// above and behind the camera, so nothing draws flat. What each material
// name and property means to the shaders is in scene_pass.h.
//
// Text: every Text draws in the interface's face (DejaVu Sans where the
// system has it, font_files.h; bold styles in its bold face, italic ones
// slanted), whatever its font name. With no usable face at all, texts are
// not drawn and a notice over the frame says why. init() installs the font's
// measure into zel::Text; nothing else should replace it afterwards, or
// layout and glyphs part ways.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/font_files.h"

namespace zel {
class World;
}

namespace zel::render {

// Resolves a GL entry point by name; SDL_GL_GetProcAddress fits as it is.
using GlProcLoader = void* (*)(const char* name);

// How the 3D pass shades lit surfaces and how it fades the distance. The
// fog runs linearly from fog_start to fog_end (world units from the eye,
// never past the camera's far plane) towards each camera's background
// colour, so a tube melts into the colour behind it.
struct SceneLook {
    bool fog = true;
    float fog_start = 40;
    float fog_end = 180;
    // Light added where a surface is seen edge-on, so curved walls and the
    // ball keep their shape even in flat light.
    float rim_strength = 0.35f;
    float specular_strength = 0.25f;
};

struct RendererOptions {
    // A folder of font files to use before the system's fonts; empty: the
    // system's (font_files.h).
    std::string font_dir;
    // Replaces zel::Text's measure with the real font's, so that layout
    // wraps and aligns exactly as the glyphs are drawn.
    bool install_text_measure = true;
    SceneLook look;
};

// What the last draw() did, for the benchmark and the on-screen profile.
struct FrameStats {
    int cameras = 0;
    int draw_calls = 0;
    int triangles = 0;
    int ui_batches = 0;
    int texture_uploads = 0;
    int mesh_uploads = 0;
    int glyphs_baked = 0;
    // False when the frame was the same as the one before and was left
    // unmade (draw_if_changed()).
    bool made = false;
};

class Renderer {
public:
    Renderer();
    // Releases the GL objects; call shutdown() first if the context may be
    // gone by then (a destroyed context takes them with it, so skipping it
    // is only a leak when the context lives on).
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Loads the GL 3.3 core functions through loader, builds the shaders and
    // loads the fonts. False (and logged) when the context cannot do GL 3.3
    // core or a shader does not build; missing fonts only log, and texts
    // are then not drawn (a notice over each frame says so). A second call
    // on a ready renderer does nothing.
    bool init(GlProcLoader loader, const RendererOptions& options = {});
    bool ready() const;
    // Frees every GL object while the context is still current.
    void shutdown();

    // Draws one frame into the bound target: the default framebuffer, or the
    // offscreen one while set_offscreen() is in force. Nothing happens when
    // not ready or when either size is below 1.
    void draw(const World& w, int width_px, int height_px);
    // As draw(), but a frame whose GL work would be exactly that of the
    // last frame made (the same picture into the same target) is not made:
    // the target keeps what it holds, so a window shows its last picture
    // by not swapping. True when the frame was made. Uploads of new
    // textures or meshes always make the frame.
    bool draw_if_changed(const World& w, int width_px, int height_px);
    // The next draw_if_changed() makes its frame whatever (the window's
    // pixels were lost, or the target was read back after a swap).
    void forget_last_frame();

    // RGBA8 pixels of the target drawn last, top row first (as image files
    // store them). Call after draw() and before swapping buffers. Empty when
    // not ready or a size is below 1.
    std::vector<uint8_t> read_pixels(int width_px, int height_px);

    // Draws into an offscreen framebuffer of that size from now on (tests,
    // benchmarks, hidden windows whose back buffer the X server may not
    // keep); 0 x 0 goes back to the default framebuffer. False when the
    // framebuffer cannot be made.
    bool set_offscreen(int width_px, int height_px);

    // The share of the target's width and of its height that the 3D scene
    // is drawn at. Below 1 the cameras draw into a buffer of that size,
    // which is then stretched over the target (filtered), and the interface
    // is drawn on top at the target's full size, so text stays sharp while
    // the scene costs scale^2 of its pixels. 1 (every pixel, no extra
    // buffer) unless a host sets it; clamped to [0.1, 1].
    void set_scene_scale(float scale);
    float scene_scale() const;

    // Waits until the GL has finished drawing (benchmarks time whole frames).
    void finish();

    const FrameStats& stats() const;
    // The side of the interface's glyph atlas, in pixels (it grows with the text shown).
    int glyph_atlas_size() const;

    const SceneLook& look() const;
    void set_look(const SceneLook& look);

    // The GL renderer string of the context ("llvmpipe ..."), for logs.
    std::string gl_renderer_name() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Installs the real fonts' measure into zel::Text without any GL context, so
// that interface layout made before the window exists (or in a headless
// run that wants the same wrapping) matches what the renderer draws. The
// renderer's init() does the same. False, with the measure unchanged, when
// the font files cannot be read.
bool install_text_measure(const std::string& font_dir = {});

}  // namespace zel::render
