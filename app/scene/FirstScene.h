#pragma once
// The game's one scene: the scene-wide services, the board at the origin, the game camera
// looking down at it, the ground, and the UI canvas with the screens and the touch pad.

#include "app/templates/ScreenTemplates.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace bp::app {

struct SceneHandles {
    engine::GameObject* Services = nullptr; // GamePlay and the other scene-wide components
    engine::GameObject* Board = nullptr;
    engine::GameObject* Camera = nullptr;
    engine::GameObject* Canvas = nullptr;
    ScreenTemplates Screens;           // the pop-ups, for WarmScreenTemplate once the scene is built
    std::vector<std::string> CarIcons; // the icons' paths, drawn when first loaded
};

// Builds the scene in one creation batch, so every object is complete before any Awake runs.
SceneHandles BuildFirstScene(engine::Scene& scene);

} // namespace bp::app
