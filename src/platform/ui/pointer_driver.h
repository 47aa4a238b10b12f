#pragma once
// Presses, clicks and drags through the real input path, for tests and the
// bot: pointer events are pushed into the world's Input at a widget's screen
// centre and the world runs frames, so the UiSystem hit-tests them as it
// would a player's (a widget hidden under another does not get the click).
#include <optional>

#include "platform/input.h"
#include "platform/world.h"

namespace zel {

class GameObject;

// The centre of the object's rectangle on screen; empty when it has no
// RectTransform.
std::optional<Vec2> widget_center(const GameObject* widget);

// Queue one pointer event for the next frame.
void push_pointer_down(Input& in, Vec2 screen, int id = 0);
void push_pointer_move(Input& in, Vec2 screen, int id = 0);
void push_pointer_up(Input& in, Vec2 screen, int id = 0);

// Down and up at the widget's centre within one frame of dt seconds: a tap.
// False (and no event pushed, no frame run) when the widget has no rectangle.
bool tap_widget(World& w, const GameObject* widget, int id = 0, float dt = 1.0f / 60);
// Down at the widget's centre, then one frame; the pointer stays down.
bool press_widget(World& w, const GameObject* widget, int id = 0, float dt = 1.0f / 60);
// Up at the widget's centre, then one frame.
bool release_widget(World& w, const GameObject* widget, int id = 0, float dt = 1.0f / 60);
// Down at from, `steps` moves (one frame each) ending at to, then up at to.
void drag_pointer(World& w, Vec2 from, Vec2 to, int steps = 5, int id = 0, float dt = 1.0f / 60);

}  // namespace zel
