#pragma once
// A hole: catches blocks until it holds its amount, plays its fill effects and the light sweep
// when full, and asks the board whether the level is won.

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/board/LevelData.h"
#include "game/board/ViewComponent.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

namespace bp {

class ConsumerView : public ViewComponent {
public:
    // 0: the first block of a two-block hole; 1: the hole becoming full.
    std::vector<engine::Ref<engine::ParticleSystem>> FillAmountFx;
    engine::Ref<engine::ParticleSystem> confetti;
    int32_t Amount = 0;
    const ConsumerData* Data = nullptr;
    engine::Ref<GameObject> Hole;
    Vector3Int Pos;
    int32_t blockCount = 0;
    int32_t fxPlayed = 0;

    bool Full() const { return blockCount >= Amount; }

    void SetData(const ConsumerData& data);
    engine::Vector3 GetBoxPos() const;
    void CatchBlock() { ++blockCount; }
    // A block has finished dropping in: the fill effects, and the board checks for a win.
    void OnConsumer();
    void FullFillStage0FX();
    void FullFillStage1FX();
    void ShowHightLight();
};

} // namespace bp
