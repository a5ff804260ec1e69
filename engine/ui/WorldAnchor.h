#pragma once
// Keeps a UI element over a point of the 3D scene: each LateUpdate its anchored position puts it
// where the target's world position (plus an offset) appears through a camera. Labels that belong
// to scene objects (a dispenser's counter) use it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

class WorldAnchor : public Component {
public:
    Ref<Transform> Target; // null: the parent of the element's canvas object
    Vector3 WorldOffset;
    Ref<Camera> ViewCamera; // null: Camera::Main()

    void Align();

protected:
    void Start() override { Align(); }
    void LateUpdate() override { Align(); }
};

} // namespace engine
