#pragma once
// The canvases that stand over every scene's own (the save notice, the toast,
// the ads' stage): one each, on an object of its own, scaled as the scenes'
// canvases are.
#include "platform/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

// go's canvas (added when it has none) at sortingOrder, scaling with the
// screen from 1280 x 720 by its short side, as the scenes' canvases do, so
// a portrait window scales it the way it scales them.
zel::Canvas* SetUpOverlayCanvas(zel::GameObject& go, int sortingOrder);

// A new object named name that survives scene switches, with a rect and a
// canvas, carrying a new T; T's awake sets the canvas up. A world must be
// current.
template <class T>
T* CreateSurvivingOverlay(const char* name) {
    auto* go = zel::GameObject::create(name);
    go->dont_destroy_on_load();
    go->add_component<zel::RectTransform>();
    go->add_component<zel::Canvas>();
    return go->add_component<T>();
}
