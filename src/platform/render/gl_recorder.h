#pragma once
// Holds back the GL calls of one frame so that a frame identical to the last
// one made is never made again: a still screen (a paused run, a menu page
// at rest) then costs the game's update and this comparison, not a raster
// pass per frame. Software GL spends nearly all of a frame rasterising, so
// the saving is almost the whole frame.
//
// During a frame the renderer talks to api(). The calls that only set state
// and draw are written down with their arguments and the data they point to
// (uniform arrays, buffer contents). Every other call (one that answers,
// or makes, fills or deletes a GL object) goes to the real GL at once, after
// everything written down before it, and commits the frame to being made:
// a new texture or mesh is something new on the screen anyway.
//
// Two identical streams of calls from the same GL state leave the same
// pixels and the same GL state behind, which is what makes skipping exact;
// the renderer's own memory of GL state (which uniforms a program holds)
// stays true for the same reason.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/gl_api.h"

namespace zel::render {

class GlRecorder {
public:
    // Sets up api() to record in front of real (which must stay alive).
    void bind(const GlApi& real);
    const GlApi& api() const { return api_; }

    // Starts writing down a frame; one frame at a time.
    void begin();
    // Ends the frame. Makes the written-down calls unless nothing passed
    // through and they are exactly the calls of the frame made last (and
    // force is false). True when the frame was made.
    bool end(bool force);
    // The next frame is made whatever it holds (the target changed, the
    // window lost its pixels).
    void forget() { last_.clear(); }

    // For the wrappers behind api().
    static GlRecorder* active();
    const GlApi& real() const { return real_; }
    void flush();  // makes what was written down, before a call that passes through
    std::vector<uint8_t>& stream() { return current_; }

private:
    void replay(const std::vector<uint8_t>& stream, size_t from) const;

    GlApi real_;
    GlApi api_;
    std::vector<uint8_t> current_, last_;
    size_t made_up_to_ = 0;  // bytes of current_ already made (passed-through frames)
    bool passed_ = false;
};

}  // namespace zel::render
