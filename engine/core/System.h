#pragma once
// A piece of the engine that takes part in the frame (physics, input delivery, tweens, audio,
// rendering). The World calls each system's moments in the order of the frame.

namespace engine {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame(Scene&) {}    // after time has advanced
    virtual void FixedStep(Scene&) {}     // once per fixed step, after FixedUpdate
    virtual void DeliverInput(Scene&) {}  // input events to the UI and the scene
    virtual void AfterRoutines(Scene&) {} // tweens
    virtual void Render(Scene&) {}
    virtual void EndFrame(Scene&) {} // after end-of-frame routines and destruction
};

} // namespace engine
