/*
 * Poses a bone tree from keyed timelines and turns the result into world-space corners for each
 * slot. SkeletonAnimation advances its clock and calls Skeleton::apply, which writes the animated
 * pose into the bones and then rebuilds their matrices. slot_corners reads those matrices together
 * with the offsets that update_offset left in the attachment, so both must be up to date before
 * corners or bounds are asked for.
 */
#include "platform/scene/skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/time.h"

namespace zel {
namespace {

BoneTimeline::Key sample(const BoneTimeline& tl, float t) {
    if (tl.keys.empty()) return {};
    if (t <= tl.keys.front().time) return tl.keys.front();
    for (size_t i = 1; i < tl.keys.size(); ++i) {
        const auto& k0 = tl.keys[i - 1];
        const auto& k1 = tl.keys[i];
        // The first key not earlier than t closes the segment, which is why the keys must be in
        // rising time.
        if (t > k1.time) continue;
        const float span = k1.time - k0.time;
        const float f = span > 0 ? (t - k0.time) / span : 1;
        return {t, k0.x + (k1.x - k0.x) * f, k0.y + (k1.y - k0.y) * f, k0.rotation + (k1.rotation - k0.rotation) * f};
    }
    return tl.keys.back();
}

}  // namespace

void RegionAttachment::set_uvs(float u, float v, float u2, float v2, bool rotate) {
    if (rotate) {
        // The picture lies a quarter turn round on the page, so each corner takes the coordinates
        // that the corner before it has in the unrotated order.
        uvs = {u2, v2, u, v2, u, v, u2, v};
    } else {
        uvs = {u, v2, u, v, u2, v, u2, v2};
    }
}

void RegionAttachment::update_offset() {
    // Without a stripped region the picture fills the whole rectangle.
    const float ow = region_original_width > 0 ? region_original_width : width;
    const float oh = region_original_height > 0 ? region_original_height : height;
    const float rw = region_width > 0 ? region_width : ow;
    const float rh = region_height > 0 ? region_height : oh;
    // Attachment units per original pixel. With width 100, original width 50 and scale 1 this is
    // 2; an offset of 5 then puts left at -50 + 10 = -40, and a kept width of 30 puts right at 20.
    const float rsx = ow > 0 ? width / ow * scale_x : scale_x;
    const float rsy = oh > 0 ? height / oh * scale_y : scale_y;
    const float left = (-width / 2 * scale_x) + region_offset_x * rsx;
    const float bottom = (-height / 2 * scale_y) + region_offset_y * rsy;
    const float right = left + rw * rsx;
    const float top = bottom + rh * rsy;
    const float cs = std::cos(rotation * kDegToRad), sn = std::sin(rotation * kDegToRad);
    // Turns the corner about the rectangle's centre first and moves it to (x, y) after; the other
    // order would swing it round the bone's origin.
    auto put = [&](int i, float px, float py) {
        offset_[i * 2] = px * cs - py * sn + x;
        offset_[i * 2 + 1] = px * sn + py * cs + y;
    };
    put(0, left, bottom);
    put(1, left, top);
    put(2, right, top);
    put(3, right, bottom);
}

const SkeletonAnimationClip* Skeleton::find_animation(std::string_view name) const {
    for (auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

void Skeleton::apply(const SkeletonAnimationClip* clip, float t) {
    // Starting again from the setup pose keeps the timeline values, which are added below, from
    // piling up from one call to the next.
    for (Bone& b : bones) {
        b.ax = b.x;
        b.ay = b.y;
        b.arotation = b.rotation;
    }
    if (clip) {
        for (const BoneTimeline& tl : clip->timelines) {
            // A timeline for a bone this skeleton lacks is skipped.
            if (tl.bone < 0 || tl.bone >= static_cast<int>(bones.size())) continue;
            const BoneTimeline::Key k = sample(tl, t);
            Bone& b = bones[static_cast<size_t>(tl.bone)];
            b.ax += k.x;
            b.ay += k.y;
            b.arotation += k.rotation;
        }
    }
    update_world_transform();
}

// One pass in list order is enough because a parent's matrix has already been rebuilt when its
// children read it.
void Skeleton::update_world_transform() {
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& b = bones[i];
        const float cs = std::cos(b.arotation * kDegToRad), sn = std::sin(b.arotation * kDegToRad);
        // Rotation times scale: (la, lc) is where the bone's x axis points and (lb, ld) its y
        // axis. At 90 degrees and scale 1, x maps to (0, 1) and y to (-1, 0).
        const float la = cs * b.scale_x, lb = -sn * b.scale_y, lc = sn * b.scale_x, ld = cs * b.scale_y;
        // A parent must come earlier; anything else is treated as a root.
        if (b.parent >= 0 && b.parent < static_cast<int>(i)) {
            const Bone& p = bones[static_cast<size_t>(b.parent)];
            b.world_x = p.a * b.ax + p.b * b.ay + p.world_x;
            b.world_y = p.c * b.ax + p.d * b.ay + p.world_y;
            b.a = p.a * la + p.b * lc;
            b.b = p.a * lb + p.b * ld;
            b.c = p.c * la + p.d * lc;
            b.d = p.c * lb + p.d * ld;
        } else {
            b.world_x = b.ax, b.world_y = b.ay;
            b.a = la, b.b = lb, b.c = lc, b.d = ld;
        }
    }
}

bool SkeletonAnimation::set_animation(std::string_view name, bool loop) {
    // An unknown name leaves the running clip and its time untouched.
    if (!skeleton.find_animation(name)) return false;
    animation_ = std::string(name);
    loop_ = loop;
    time_ = 0;
    // Posed at once, so corners and bounds match the new clip before the next update.
    skeleton.apply(current(), 0);
    return true;
}

// Looked up by name on each call, so no pointer into the animations vector is kept that a change
// to the vector could leave dangling.
const SkeletonAnimationClip* SkeletonAnimation::current() const {
    return animation_.empty() ? nullptr : skeleton.find_animation(animation_);
}

void SkeletonAnimation::awake() {
    Renderer::awake();
    skeleton.apply(current(), 0);
}

void SkeletonAnimation::update() {
    const SkeletonAnimationClip* clip = current();
    if (clip) {
        time_ += zel::time().delta_time * time_scale;
        // With a duration of 2, a time of 2.3 becomes 0.3 when looping and 2 otherwise. A duration
        // of 0 is left out because fmod by zero gives NaN.
        if (clip->duration > 0) time_ = loop_ ? std::fmod(time_, clip->duration) : std::min(time_, clip->duration);
    }
    skeleton.apply(clip, time_);
}

// Each corner goes from the attachment through the bone into skeleton space, and from there
// through the object's matrix.
std::optional<std::array<Vec3, 4>> SkeletonAnimation::slot_corners(const Slot& slot) const {
    const RegionAttachment* r = slot.region();
    if (!r || slot.bone < 0 || slot.bone >= static_cast<int>(skeleton.bones.size())) return std::nullopt;
    const Bone& bone = skeleton.bones[static_cast<size_t>(slot.bone)];
    const Mat4 m = transform().world_matrix();
    std::array<Vec3, 4> out;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = bone.local_to_world({r->offset()[i * 2], r->offset()[i * 2 + 1]});
        out[static_cast<size_t>(i)] = Vec3(m * Vec4(p.x, p.y, 0, 1));
    }
    return out;
}

Bounds SkeletonAnimation::world_bounds() const {
    bool any = false;
    Bounds b;
    for (const Slot& s : skeleton.slots) {
        auto corners = slot_corners(s);
        if (!corners) continue;
        for (const Vec3& p : *corners) {
            // The first corner starts the box, so the default-made Bounds adds no point of its
            // own.
            if (!any) b = {p, p}, any = true;
            else b.encapsulate(p);
        }
    }
    return any ? b : Renderer::world_bounds();
}

}  // namespace zel
