#include "game/board/ConveyorBeltView.h"

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace bp {

void ConveyorBeltView::SetData(const BeltData& data) {
    Data = &data;
    GetTransform()->SetPosition(Grid(data.Position).ToVector3());
    FaceDirection();
}

void ConveyorBeltView::FaceDirection() {
    // Without a record the belt keeps the rotation it has.
    if (!Data) return;
    Vector3Int dir = DirectionExt::ToVector3Int(Data->Direction);
    GetTransform()->SetForward(dir.ToVector3(), engine::Vector3::Up());
}

void ConveyorBeltView::Start() {
    FaceDirection();
}

void ConveyorBeltView::Update() {
    // The remainder keeps the offset below one texture length: 0.95 plus 0.05 s × 2 gives 1.05,
    // stored as 0.05.
    offsetY = std::fmod(offsetY + engine::Time::DeltaTime() * speed, 1.0f);
    if (MeshRenderer) MeshRenderer->GetMaterial(1)->MainTextureOffset = {0, -offsetY};
}

} // namespace bp
