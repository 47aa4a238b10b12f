/*
 * Turns GL calls into a flat byte stream that can be compared with the previous frame's and played
 * back into the real GL. Wrappers installed by bind() come in two kinds: recording ones append an
 * opcode, the raw arguments and any data pointed to, while passing ones flush the stream and then
 * call through. Replaying walks the stream, and each opcode picks from a table the function that
 * reads the same arguments back. The wrappers are plain functions that find their recorder through
 * one global, so calls through api() belong between begin() and end().
 */
#include "platform/render/gl_recorder.h"

#include <cstring>
#include <tuple>

namespace zel::render {
namespace {

// Set by begin() and cleared by end(). GL function pointers carry no user data, so this is how a
// wrapper reaches its recorder.
GlRecorder* g_active = nullptr;

// The opcodes come from the full function list, so passed-through functions have one too, though
// it is never written. The one-byte type is part of the stream format: replay() reads opcodes back
// as uint8_t.
enum Op : uint8_t {
#define ZEL_GL_OP(type, name) Op_##name,
    ZEL_GL_FUNCTIONS(ZEL_GL_OP)
#undef ZEL_GL_OP
        kOpCount
};

// Appends the object's raw bytes with no padding between values, so T has to be trivially
// copyable.
template <class T>
void put(std::vector<uint8_t>& s, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    s.insert(s.end(), p, p + sizeof(T));
}

void put_bytes(std::vector<uint8_t>& s, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    s.insert(s.end(), p, p + n);
}

// Writes down a call: its values, then the n bytes its pointer shows.
template <class... T>
void put_call(const void* data, size_t n, const T&... values) {
    // The comma fold writes the values left to right, and the replay functions rely on that order.
    std::vector<uint8_t>& s = GlRecorder::active()->stream();
    (put(s, values), ...);
    if (data) put_bytes(s, data, n);
}

// A cursor without bounds checks: each replay function must read the same types in the same order
// as its recorder wrote them, or every later call in the stream is misread.
struct Reader {
    const uint8_t* p;
    template <class T>
    T get() {
        // Values are packed without alignment, hence a memcpy and not a cast.
        T v;
        std::memcpy(&v, p, sizeof(T));
        p += sizeof(T);
        return v;
    }
    // Points into the stream without copying, so the result holds only while the stream is
    // unchanged; the uniform and buffer calls given it copy the data before they return.
    const void* bytes(size_t n) {
        const void* at = p;
        p += n;
        return at;
    }
};

using Replay = void (*)(Reader&, const GlApi&);

template <typename F>
struct Sig;
// Splits a GL function pointer type into result and arguments, so that one template can generate
// the wrappers for every plain signature.
template <typename R, typename... A>
struct Sig<R(APIENTRY*)(A...)> {
    using F = R(APIENTRY*)(A...);
    template <F GlApi::*M>
    static R APIENTRY pass(A... a) {
        GlRecorder* r = GlRecorder::active();
        // Flushing first keeps the real GL's order: the call may depend on a binding that so far
        // is only written down.
        r->flush();
        return (r->real().*M)(a...);
    }
    // Only for calls whose arguments are all values (a pointer argument
    // here is an offset into a bound buffer, never data).
    template <Op O>
    static void APIENTRY record(A... a) {
        // Viewport(0, 0, 640, 480), for example, becomes one opcode byte and four 4-byte integers,
        // 17 bytes.
        std::vector<uint8_t>& s = GlRecorder::active()->stream();
        put(s, O);
        (put(s, a), ...);
    }
    template <F GlApi::*M>
    static void replay(Reader& rd, const GlApi& real) {
        // Braced initialisation reads the arguments left to right.
        std::tuple<A...> args{rd.get<A>()...};
        std::apply(real.*M, args);
    }
};

// Floats is the number of floats per array element. Uniform4fv with a count of 2 writes 9 bytes of
// opcode, location and count, then 4 * 2 floats, 32 bytes.
template <GLsizei Floats, Op O>
void APIENTRY record_floats(GLint loc, GLsizei count, const GLfloat* v) {
    put_call(v, sizeof(GLfloat) * static_cast<size_t>(Floats * count), O, loc, count);
}

template <GLsizei Floats, Op O>
void APIENTRY record_matrix(GLint loc, GLsizei count, GLboolean transpose, const GLfloat* v) {
    put_call(v, sizeof(GLfloat) * static_cast<size_t>(Floats * count), O, loc, count, transpose);
}

void APIENTRY record_buffer_data(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    // An orphaning call (no data) is told apart from one with data.
    put_call(data, static_cast<size_t>(size), Op_BufferData, target, size, usage, static_cast<uint8_t>(data ? 1 : 0));
}

void APIENTRY record_buffer_sub_data(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    put_call(data, static_cast<size_t>(size), Op_BufferSubData, target, offset, size);
}

void replay_uniform4fv(Reader& r, const GlApi& gl) {
    const auto loc = r.get<GLint>();
    const auto count = r.get<GLsizei>();
    gl.Uniform4fv(loc, count, static_cast<const GLfloat*>(r.bytes(sizeof(GLfloat) * 4 * count)));
}

// The 3x3 and 4x4 uniform calls share one signature, so the one member pointer type serves both.
template <GLsizei Floats, PFNGLUNIFORMMATRIX4FVPROC GlApi::*M>
void replay_matrix(Reader& r, const GlApi& gl) {
    const auto loc = r.get<GLint>();
    const auto count = r.get<GLsizei>();
    const auto transpose = r.get<GLboolean>();
    (gl.*M)(loc, count, transpose, static_cast<const GLfloat*>(r.bytes(sizeof(GLfloat) * Floats * count)));
}

void replay_buffer_data(Reader& r, const GlApi& gl) {
    const auto target = r.get<GLenum>();
    const auto size = r.get<GLsizeiptr>();
    const auto usage = r.get<GLenum>();
    // The flag decides whether data bytes follow; taking bytes after an orphaning call would
    // swallow the next calls.
    const bool has = r.get<uint8_t>() != 0;
    gl.BufferData(target, size, has ? r.bytes(static_cast<size_t>(size)) : nullptr, usage);
}

void replay_buffer_sub_data(Reader& r, const GlApi& gl) {
    const auto target = r.get<GLenum>();
    const auto offset = r.get<GLintptr>();
    const auto size = r.get<GLsizeiptr>();
    gl.BufferSubData(target, offset, size, r.bytes(static_cast<size_t>(size)));
}

// The calls that only set state or draw: these are written down.
#define ZEL_GL_RECORDED(X)                                                                                      \
    X(Viewport)                                                                                                 \
    X(Scissor)                                                                                                  \
    X(Enable)                                                                                                   \
    X(Disable)                                                                                                  \
    X(Clear)                                                                                                    \
    X(ClearColor)                                                                                               \
    X(ClearDepth)                                                                                               \
    X(DepthFunc)                                                                                                \
    X(DepthMask)                                                                                                \
    X(ColorMask)                                                                                                \
    X(BlendFuncSeparate)                                                                                        \
    X(CullFace)                                                                                                 \
    X(FrontFace)                                                                                                \
    X(PixelStorei)                                                                                              \
    X(ReadBuffer)                                                                                               \
    X(UseProgram)                                                                                               \
    X(Uniform1i)                                                                                                \
    X(Uniform1f)                                                                                                \
    X(Uniform2f)                                                                                                \
    X(Uniform3f)                                                                                                \
    X(Uniform4f)                                                                                                \
    X(BindBuffer)                                                                                               \
    X(BindVertexArray)                                                                                          \
    X(DrawElements)                                                                                             \
    X(DrawArrays)                                                                                               \
    X(BindTexture)                                                                                              \
    X(ActiveTexture)                                                                                            \
    X(BindFramebuffer)                                                                                          \
    X(BindRenderbuffer)                                                                                         \
    X(BlitFramebuffer)

// Indexed by opcode. Entries for passed-through functions stay null and are never reached, as
// those wrappers write nothing. A newly recorded function needs both an entry here and a recording
// wrapper in bind().
struct ReplayTable {
    Replay at[kOpCount] = {};
    ReplayTable() {
#define ZEL_GL_REPLAY(name) at[Op_##name] = &Sig<decltype(GlApi::name)>::template replay<&GlApi::name>;
        ZEL_GL_RECORDED(ZEL_GL_REPLAY)
#undef ZEL_GL_REPLAY
        at[Op_Uniform4fv] = &replay_uniform4fv;
        at[Op_UniformMatrix3fv] = &replay_matrix<9, &GlApi::UniformMatrix3fv>;
        at[Op_UniformMatrix4fv] = &replay_matrix<16, &GlApi::UniformMatrix4fv>;
        at[Op_BufferData] = &replay_buffer_data;
        at[Op_BufferSubData] = &replay_buffer_sub_data;
    }
};

const ReplayTable& replay_table() {
    static const ReplayTable table;
    return table;
}

}  // namespace

GlRecorder* GlRecorder::active() { return g_active; }

void GlRecorder::bind(const GlApi& real) {
    real_ = real;
// Every function first gets the passing wrapper, then the recorded ones are overwritten below; in
// the other order nothing would be recorded.
#define ZEL_GL_PASS(type, name) api_.name = &Sig<type>::template pass<&GlApi::name>;
    ZEL_GL_FUNCTIONS(ZEL_GL_PASS)
#undef ZEL_GL_PASS
#define ZEL_GL_RECORD(name) api_.name = &Sig<decltype(GlApi::name)>::template record<Op_##name>;
    ZEL_GL_RECORDED(ZEL_GL_RECORD)
#undef ZEL_GL_RECORD
    api_.Uniform4fv = &record_floats<4, Op_Uniform4fv>;
    api_.UniformMatrix3fv = &record_matrix<9, Op_UniformMatrix3fv>;
    api_.UniformMatrix4fv = &record_matrix<16, Op_UniformMatrix4fv>;
    api_.BufferData = &record_buffer_data;
    api_.BufferSubData = &record_buffer_sub_data;
    // Builds the static table now, not during the first replay.
    replay_table();
}

void GlRecorder::begin() {
    // last_ is left alone, since end() compares against it.
    current_.clear();
    made_up_to_ = 0;
    passed_ = false;
    g_active = this;
}

// Plays only the part not yet made. If 50 bytes are written at the first flush and 80 at the
// second, the second replays bytes 50 to 79.
void GlRecorder::flush() {
    replay(current_, made_up_to_);
    made_up_to_ = current_.size();
    // Set even when nothing was pending, because the call that follows reaches GL either way.
    passed_ = true;
}

bool GlRecorder::end(bool force) {
    g_active = nullptr;
    // Once a call has passed through, part of the frame is already made, so the rest must follow
    // even if the streams match. A skipped frame leaves last_ describing what GL last received.
    if (!force && !passed_ && current_ == last_) return false;
    replay(current_, made_up_to_);
    // Swapping keeps both allocations for reuse. After a frame with passed-through calls, last_
    // holds just its recorded ones.
    last_.swap(current_);
    current_.clear();
    return true;
}

// The offset must fall on an opcode; it does, because flush() runs between whole calls. An offset
// equal to the size plays nothing.
void GlRecorder::replay(const std::vector<uint8_t>& stream, size_t from) const {
    const ReplayTable& table = replay_table();
    Reader r{stream.data() + from};
    const uint8_t* end = stream.data() + stream.size();
    while (r.p < end) {
        const auto op = r.get<uint8_t>();
        // Goes to real_ and not api_, so playing back never records again.
        table.at[op](r, real_);
    }
}

}  // namespace zel::render
