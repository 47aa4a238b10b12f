/*
 * Turns a vertex and a fragment source into one linked GL program. Both sources go through
 * shader_for_context() first, so the same text compiles on desktop and in the browser. build()
 * drops the program held before and stores the new id only once the link succeeds, so after a
 * failed build id() is 0.
 */
#include "platform/render/gl_program.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render/gl_dialect.h"

namespace zel::render {
namespace {

GLuint compile(const GlApi& gl, const std::string& name, GLenum stage, const char* desktop_src) {
    const std::string source = shader_for_context(desktop_src);
    const char* src = source.c_str();
    GLuint s = gl.CreateShader(stage);
    gl.ShaderSource(s, 1, &src, nullptr);
    gl.CompileShader(s);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so the buffer is not empty even when the driver reports a log length of
    // 0.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    gl.GetShaderInfoLog(s, length, nullptr, text.data());
    log::error("render: the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + text);
    gl.DeleteShader(s);
    return 0;
}

}  // namespace

bool GlProgram::build(const GlApi& gl, const std::string& name, const char* vertex_src, const char* fragment_src,
                      const std::vector<const char*>& attributes) {
    destroy(gl);
    GLuint vs = compile(gl, name, GL_VERTEX_SHADER, vertex_src);
    // Skipped when the vertex stage failed, so the one test of fs below covers both stages.
    GLuint fs = vs ? compile(gl, name, GL_FRAGMENT_SHADER, fragment_src) : 0;
    if (!fs) {
        if (vs) gl.DeleteShader(vs);
        return false;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    for (size_t i = 0; i < attributes.size(); ++i) gl.BindAttribLocation(p, static_cast<GLuint>(i), attributes[i]);
    gl.LinkProgram(p);
    // GL only marks an attached shader for deletion, so these two go when the program does.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
        gl.GetProgramInfoLog(p, length, nullptr, text.data());
        log::error("render: the " + name + " shader does not link: " + text);
        gl.DeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

void GlProgram::destroy(const GlApi& gl) {
    // With an id of 0, as before the first build or on a second call, no GL call is made.
    if (id_ && gl.loaded()) gl.DeleteProgram(id_);
    id_ = 0;
}

}  // namespace zel::render
