#include "platform/render/gl_api.h"

#include <string>

#include "platform/log.h"
#include "platform/render/gl_dialect.h"

namespace zel::render {

bool GlApi::load(void* (*loader)(const char* name)) {
    if (!loader) {
        log::error("render: no GL loader given");
        return false;
    }
    GlApi next;
    std::string missing;
#define ZEL_GL_LOAD(type, name)                                             \
    next.name = reinterpret_cast<type>(loader("gl" #name));                 \
    if (!next.name) missing += std::string(missing.empty() ? "" : ", ") + "gl" #name;
    ZEL_GL_FUNCTIONS(ZEL_GL_LOAD)
#undef ZEL_GL_LOAD
    if (!missing.empty()) {
        log::error("render: the GL context lacks " + missing);
        return false;
    }
    // The loader hands out pointers even without a current context; only
    // asking the context tells whether it is there and new enough.
    // An error the host left behind would read as ours.
    for (int i = 0; i < 8; ++i)
        if (next.GetError() == GL_NO_ERROR) break;
    GLint major = 0, minor = 0;
    next.GetIntegerv(GL_MAJOR_VERSION, &major);
    next.GetIntegerv(GL_MINOR_VERSION, &minor);
    if (next.GetError() != GL_NO_ERROR || major * 10 + minor < kGlVersionNeeded) {
        const GLubyte* v = next.GetString(GL_VERSION);
        log::error(std::string("render: ") + kGlVersionName + " needed, the context offers " +
                   (v ? reinterpret_cast<const char*>(v) : "nothing (is it current?)"));
        return false;
    }
    *this = next;
    return true;
}

}  // namespace zel::render
