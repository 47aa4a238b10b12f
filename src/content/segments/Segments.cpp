/*
 * Registers the shared segment assets, then the prefabs that draw on them.
 */
#include "content/ContentParts.h"
#include "content/segments/SegmentAssets.h"

void RegisterSegmentContent() {
    segment_assets::register_assets();
    RegisterTrapSegments();
    RegisterEndSegment();
    RegisterGem();
    RegisterTubeIcons();
}
