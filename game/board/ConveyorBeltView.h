#pragma once
// A conveyor belt cell: carries the direction in which blocks resting on it are moved on, and
// scrolls its texture.

#include "engine/core/Object.h"
#include "game/board/LevelData.h"
#include "game/board/ViewComponent.h"

namespace engine {
class MeshRenderer;
}

namespace bp {

class ConveyorBeltView : public ViewComponent {
public:
    engine::Ref<engine::MeshRenderer> MeshRenderer; // its second material carries the moving texture
    const BeltData* Data = nullptr;
    float speed = 2;
    float offsetY = 0;

    void SetData(const BeltData& data);

protected:
    void Start() override;
    void Update() override;

private:
    void FaceDirection();
};

} // namespace bp
