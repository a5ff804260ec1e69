#pragma once
// Focus of the game's window (or browser tab) as the frontends report it: true when the player
// comes back, false when the game goes to the background. The game subscribes to pause itself.

#include "engine/ui/UIEvent.h"

namespace bp::platform {

// Listeners run on the main thread, between frames.
inline engine::UIEvent<bool> OnFocusChanged;

} // namespace bp::platform
