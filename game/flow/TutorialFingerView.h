#pragma once
// The board view of a tutorial finger: it links to nothing and reacts to nothing; the tutorial
// hand on the HUD (Guide) does the pointing.

#include "game/board/ViewComponent.h"

namespace bp {

class TutorialFingerView : public ViewComponent {
public:
    void Link(Contexts, Entity) override {}
    void OnDestroyed(Entity) override {}
};

} // namespace bp
