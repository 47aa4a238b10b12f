#pragma once
// Builds a GLSL 330 program from its two stages.
#include <string>
#include <utility>
#include <vector>

#include "platform/render/gl_api.h"

namespace zel::render {

class GlProgram {
public:
    // Attribute names are bound to their index in the list before linking.
    // False (and the compiler's words logged) when a stage or the link fails.
    bool build(const GlApi& gl, const std::string& name, const char* vertex_src, const char* fragment_src,
               const std::vector<const char*>& attributes);
    void destroy(const GlApi& gl);

    GLuint id() const { return id_; }
    // -1 for uniforms the compiler dropped; GL ignores writes to -1.
    GLint uniform(const GlApi& gl, const char* name) const { return gl.GetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace zel::render
