#pragma once
// The host's question whether to quit, put to the player as the game's own
// tips dialog "Quit Zelvrin?" on the scene's dialog layer: "sure" answers
// yes, "close" (or the back key) answers no and closes it. The answer comes
// exactly once; a dialog that goes away unanswered (the scene changed)
// answers no, so the host never waits on a question nobody can see.
#include <functional>

namespace content {

// False, with answer untouched and not called, when the scene has no
// dialog layer to ask on.
bool AskQuitInGame(std::function<void(bool)>& answer);

}  // namespace content
