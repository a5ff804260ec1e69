#pragma once
// The light sweep over a hole that has just become full: it slides along x once, then removes itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace bp {

class BlockHightLight : public engine::Component {
public:
    float MoveDist = 4;
    float MoveTime = 1;
    engine::Ref<engine::Transform> HightLight;

protected:
    void Start() override;
};

} // namespace bp
