#pragma once
// Small components that decorate scene objects: a back-and-forth mover, a spinner, a particle
// tint, a timed self-destruct, a camera-facing billboard and the notch adjustment of UI
// rectangles. The scene and the templates attach them; the level flow never drives them.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"

#include <vector>

namespace bp {

// Moves its object to and fro between two points at its own height.
class ItemMove : public engine::Component {
public:
    bool Move = true;
    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> EndPoint;
    bool Forward = true;
    float Speed = 1; // units a second

protected:
    void Start() override;
    void Update() override;
};

// Turns its object about its local y axis.
class ItemRotate : public engine::Component {
public:
    bool Rotate = true;
    float Speed = 10; // degrees a second
    float Value() const { return m_value; }

protected:
    void Start() override;
    void Update() override;

private:
    float m_value = 0;
};

// Tints particle systems, each through a material of its own.
class ParticleModify : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> PsrColorNeedSets;
    void SetColor(const engine::Color& c);
};

// Destroys its object `delay` seconds of game time after its first frame.
class AutoDestroy : public engine::Component {
public:
    float delay = 0.3f;

protected:
    void Start() override;

private:
    engine::Routine DestroyCo();
};

// Keeps its object turned as the camera is (the main camera unless one is given).
class AlignToView : public engine::Component {
public:
    engine::Ref<engine::Camera> AlignToCamera;

protected:
    void Update() override;
};

// On a phone with a notch, keeps a top-right-anchored rectangle clear of it.
class UIRectLayout : public engine::Component {
protected:
    void Awake() override;
};

} // namespace bp
