#pragma once
// Dresses one slot of a skeleton in a picture of its own: the slot's region
// attachment is replaced by one of the same name, size, place and turn that
// shows the whole texture, drawn with a new "Sprites/Default" material.
#include <memory>

#include "platform/object.h"
#include "platform/scene/material.h"
#include "platform/scene/skeleton.h"
#include "platform/scene/texture.h"

class SkeletonAnimationDressup : public zel::Component {
public:
    // The new material, or null (and the slot unchanged) when the slot, its
    // attachment or the texture is missing or the attachment is no region.
    static std::shared_ptr<zel::Material> CreateRegionAttachmentByTexture(zel::Slot* slot,
                                                                          std::shared_ptr<zel::Texture> texture);
};
