/*
 * Builds an atlas page and region covering the whole texture, an attachment that borrows the old
 * one's geometry, and a material. They are linked in a chain: slot to attachment, attachment to
 * region, region to page, page to material. The slot is written last, after the early returns, so
 * a refused call leaves it untouched.
 */
#include "effects/SkeletonAnimationDressup.h"

std::shared_ptr<zel::Material> SkeletonAnimationDressup::CreateRegionAttachmentByTexture(
    zel::Slot* slot, std::shared_ptr<zel::Texture> texture) {
    if (!slot || !slot->attachment || !texture) return nullptr;
    const zel::RegionAttachment* old = slot->region();
    if (!old) return nullptr;

    auto page = std::make_shared<zel::AtlasPage>();
    page->name = texture->name;
    page->width = texture->width();
    page->height = texture->height();
    page->u_wrap = page->v_wrap = zel::WrapMode::Clamp;

    auto region = std::make_shared<zel::AtlasRegion>();
    region->page = page;
    region->name = texture->name;
    region->width = region->original_width = texture->width();
    region->height = region->original_height = texture->height();
    region->rotate = false;
    // These are the same corners, in the same order, that set_uvs gets below: (0, 1) to (1, 0).
    region->u = 0, region->v = 1, region->u2 = 1, region->v2 = 0;

    // The texture's pixel size goes only into the page and region; the attachment keeps the old
    // measurements, so a larger picture does not enlarge the slot.
    auto att = std::make_shared<zel::RegionAttachment>(old->name());
    att->width = old->width;
    att->height = old->height;
    att->region_offset_x = old->region_offset_x;
    att->region_offset_y = old->region_offset_y;
    att->region_width = old->region_width;
    att->region_height = old->region_height;
    att->region_original_width = old->region_original_width;
    att->region_original_height = old->region_original_height;
    att->path = old->path;
    att->x = old->x;
    att->y = old->y;
    att->rotation = old->rotation;
    att->scale_x = old->scale_x;
    att->scale_y = old->scale_y;
    att->renderer_object = region;
    att->set_uvs(0, 1, 1, 0, false);
    att->update_offset();

    auto material = std::make_shared<zel::Material>("Sprites/Default");
    material->set_main_texture(texture);
    material->transparent = true;
    page->renderer_object = material;
    slot->attachment = att;
    return material;
}
