#pragma once
// The UI's pictures that wait to be drawn until they are first shown (deferred textures), drawn
// ahead of that: a screen then opens without drawing its pictures in that frame.

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace bp::app {

// Draws the waiting pictures of every image under `root`, inactive ones included.
void DrawPicturesUnder(const engine::GameObject& root);
// Draws one waiting picture of the scene's images; false when none was waiting.
bool DrawNextWaitingPicture(const engine::Scene& scene);

} // namespace bp::app
