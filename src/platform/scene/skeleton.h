#pragma once
// A small skeletal-animation runtime in the shape of the common 2D ones:
// bones in a tree, slots that hang one attachment each off a bone and draw in
// slot order, region attachments that show a rectangle of an atlas page, and
// looping animations that key bones' translation and rotation over time.
//
// Units: skeleton units (one per pixel of the art) in the xy plane of the
// object that carries the SkeletonAnimation; rotations are degrees
// counter-clockwise. The skeleton's colour tints every slot, so fading its
// alpha fades the whole figure.
//
// Ownership: the skeleton owns its bones and slots by value; attachments,
// regions and pages are shared, so one atlas serves many skeletons. A page's
// renderer object is the material the backend draws its regions with; a
// page without one draws with the SkeletonAnimation's own material.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/material.h"
#include "platform/scene/renderer.h"
#include "platform/scene/texture.h"

namespace zel {

struct AtlasPage {
    std::string name;
    int width = 0, height = 0;
    WrapMode u_wrap = WrapMode::Clamp, v_wrap = WrapMode::Clamp;
    std::shared_ptr<Material> renderer_object;
};

// A rectangle of a page, in page pixels from the top left (as atlas files
// count them); u, v .. u2, v2 are the matching texture coordinates.
struct AtlasRegion {
    std::shared_ptr<AtlasPage> page;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    // The size before whitespace was stripped, and where the kept part sits.
    int original_width = 0, original_height = 0;
    float offset_x = 0, offset_y = 0;
    bool rotate = false;
    float u = 0, v = 0, u2 = 1, v2 = 1;
};

class Attachment {
public:
    explicit Attachment(std::string name) : name_(std::move(name)) {}
    virtual ~Attachment() = default;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A textured rectangle placed on its bone: centred at (x, y), turned by
// rotation, width x height before its scale.
class RegionAttachment : public Attachment {
public:
    using Attachment::Attachment;

    std::string path;
    float x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
    float width = 0, height = 0;
    Color color = Color::white();
    // The stripped region inside the rectangle, as the atlas gave it.
    float region_offset_x = 0, region_offset_y = 0;
    float region_width = 0, region_height = 0;
    float region_original_width = 0, region_original_height = 0;
    std::shared_ptr<AtlasRegion> renderer_object;

    // Texture coordinates of the four corners (bottom left, top left, top
    // right, bottom right) as u, v pairs.
    std::array<float, 8> uvs{};
    void set_uvs(float u, float v, float u2, float v2, bool rotate);
    // Works out the corners on the bone from the fields above; call after
    // changing them.
    void update_offset();
    // The corners on the bone, in the order of uvs, as x, y pairs.
    const std::array<float, 8>& offset() const { return offset_; }

private:
    std::array<float, 8> offset_{};
};

struct Bone {
    std::string name;
    int parent = -1;  // index of a bone earlier in the list, or -1 for the root
    // The setup pose, relative to the parent.
    float x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
    // The pose now (setup plus the animation), and its world matrix in the
    // skeleton's space: p -> (a * p.x + b * p.y + world_x, c * p.x + d * p.y + world_y).
    float ax = 0, ay = 0, arotation = 0;
    float a = 1, b = 0, c = 0, d = 1, world_x = 0, world_y = 0;

    Vec2 local_to_world(Vec2 p) const { return {a * p.x + b * p.y + world_x, c * p.x + d * p.y + world_y}; }
};

struct Slot {
    std::string name;
    int bone = 0;
    Color color = Color::white();
    std::shared_ptr<Attachment> attachment;

    // The region attachment shown, or null.
    RegionAttachment* region() const { return dynamic_cast<RegionAttachment*>(attachment.get()); }
};

// Keys of one bone: translation and rotation added to its setup pose,
// linear between keys, held after the last.
struct BoneTimeline {
    int bone = 0;
    struct Key {
        float time = 0;
        float x = 0, y = 0, rotation = 0;
    };
    std::vector<Key> keys;  // rising time
};

struct SkeletonAnimationClip {
    std::string name;
    float duration = 1;
    std::vector<BoneTimeline> timelines;
};

class Skeleton {
public:
    std::vector<Bone> bones;
    std::vector<Slot> slots;  // drawing order, first at the back
    std::vector<SkeletonAnimationClip> animations;
    Color color = Color::white();

    // Null when absent.
    const SkeletonAnimationClip* find_animation(std::string_view name) const;

    // Poses every bone at time t of the clip (the setup pose without one)
    // and works out the world matrices, parents first.
    void apply(const SkeletonAnimationClip* clip, float t);
    void update_world_transform();
};

// Plays a skeleton on the object and draws it: a renderer, so sorting orders
// and "every renderer below" reach it. The animation runs on game time and
// loops when asked.
class SkeletonAnimation : public Renderer {
public:
    Skeleton skeleton;
    float time_scale = 1;

    // Starts the named clip from its beginning; false when there is none.
    bool set_animation(std::string_view name, bool loop);
    const SkeletonAnimationClip* current() const;
    float animation_time() const { return time_; }

    // The skeleton's colour alpha, for fades.
    float alpha() const { return skeleton.color.a; }
    void set_alpha(float a) { skeleton.color.a = a; }

    // The four corners of a slot's region in world space (bottom left, top
    // left, top right, bottom right); empty when it shows none.
    std::optional<std::array<Vec3, 4>> slot_corners(const Slot& slot) const;

    Bounds world_bounds() const override;

    void awake() override;
    void update() override;

private:
    std::string animation_;
    bool loop_ = false;
    float time_ = 0;
};

}  // namespace zel
