/*
 * Reuses or adds an object's canvas and overwrites its order and scaling, so a second call changes
 * settings without adding another canvas.
 */
#include "engine/util/OverlayCanvas.h"

zel::Canvas* SetUpOverlayCanvas(zel::GameObject& go, int sortingOrder) {
    auto* canvas = go.get_component<zel::Canvas>();
    if (!canvas) canvas = go.add_component<zel::Canvas>();
    canvas->sorting_order = sortingOrder;
    canvas->scale_mode = zel::ScaleMode::ScaleWithScreenSize;
    canvas->reference_resolution = {1280, 720};
    canvas->screen_match = zel::ScreenMatch::ShortSide;
    return canvas;
}
