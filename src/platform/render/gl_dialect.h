#pragma once
// The one place where desktop OpenGL 3.3 and the browser's WebGL 2 (OpenGL
// ES 3.0) differ for the renderer: the context version asked for, and the
// first lines of every shader. The shaders are written once, for GLSL 3.30
// core, in the subset both languages share; on ES their version line is
// swapped and the default precisions ES wants are given.
#include <string>
#include <string_view>

namespace zel::render {

#ifdef __EMSCRIPTEN__
inline constexpr int kGlVersionNeeded = 30;  // major * 10 + minor
inline constexpr const char* kGlVersionName = "WebGL 2 (OpenGL ES 3.0)";
#else
inline constexpr int kGlVersionNeeded = 33;
inline constexpr const char* kGlVersionName = "GL 3.3 core";
#endif

// The source as this context compiles it.
inline std::string shader_for_context(std::string_view src) {
#ifdef __EMSCRIPTEN__
    constexpr std::string_view kDesktop = "#version 330 core\n";
    if (src.substr(0, kDesktop.size()) == kDesktop) {
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n" +
               std::string(src.substr(kDesktop.size()));
    }
#endif
    return std::string(src);
}

}  // namespace zel::render
