#pragma once
// How the run screen and the menu's preview show the chosen skins: the tube
// skin's background colour and the ball model on its holder.
#include <string>

#include "platform/object.h"

namespace SkinShow {

// The main camera's background takes tube skin ind's colour. An ind with no
// colour changes nothing and is logged as who's.
void TubeBackground(int ind, const std::string& who);

// Takes the ball model in slot away at once (unparented now, destroyed at the
// frame's end) and empties slot.
void DropBall(zel::Ref<zel::GameObject>& slot);

// Puts ball model ind under root (the scene's top when root is null) at that
// skin's scale, at root's origin.
void PlaceBall(zel::GameObject* model, zel::GameObject* root, int ind);

}  // namespace SkinShow
