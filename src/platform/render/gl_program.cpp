#include "platform/render/gl_program.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render/gl_dialect.h"

namespace zel::render {
namespace {

// Handed to the driver without waiting: asking whether a shader compiled
// waits for it (a round trip to a browser's GPU process, where the compile
// runs), so only a failed link asks, for the words to log.
GLuint compile(const GlApi& gl, GLenum stage, const char* desktop_src) {
    const std::string source = shader_for_context(desktop_src);
    const char* src = source.c_str();
    GLuint s = gl.CreateShader(stage);
    gl.ShaderSource(s, 1, &src, nullptr);
    gl.CompileShader(s);
    return s;
}

// Logs why the shader did not compile; false when it did.
bool log_compile_failure(const GlApi& gl, const std::string& name, GLenum stage, GLuint s) {
    GLint ok = GL_FALSE;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return false;
    GLint length = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    gl.GetShaderInfoLog(s, length, nullptr, text.data());
    log::error("render: the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + text);
    return true;
}

}  // namespace

bool GlProgram::build(const GlApi& gl, const std::string& name, const char* vertex_src, const char* fragment_src,
                      const std::vector<const char*>& attributes) {
    destroy(gl);
    GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex_src);
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragment_src);
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    for (size_t i = 0; i < attributes.size(); ++i) gl.BindAttribLocation(p, static_cast<GLuint>(i), attributes[i]);
    gl.LinkProgram(p);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A stage that did not compile is the news; else the link's own words.
        if (!log_compile_failure(gl, name, GL_VERTEX_SHADER, vs) &&
            !log_compile_failure(gl, name, GL_FRAGMENT_SHADER, fs)) {
            GLint length = 0;
            gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
            std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
            gl.GetProgramInfoLog(p, length, nullptr, text.data());
            log::error("render: the " + name + " shader does not link: " + text);
        }
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        gl.DeleteProgram(p);
        return false;
    }
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    id_ = p;
    return true;
}

void GlProgram::destroy(const GlApi& gl) {
    // With an id of 0, as before the first build or on a second call, no GL call is made.
    if (id_ && gl.loaded()) gl.DeleteProgram(id_);
    id_ = 0;
}

}  // namespace zel::render
