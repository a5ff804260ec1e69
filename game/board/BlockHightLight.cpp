/*
 * Starts one tween on the light and destroys the owning object when it completes.
 */
#include "game/board/BlockHightLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace bp {

void BlockHightLight::Start() {
    if (!HightLight) return;
    // The callback tests this Ref because the object may be gone before the tween ends.
    engine::Ref<engine::GameObject> self = GetGameObject();
    float x = HightLight->Position().x;
    engine::Tweens::MoveX(HightLight.Get(), x + MoveDist, MoveTime)->OnComplete([self] {
        if (self) engine::Destroy(self.Get());
    });
}

} // namespace bp
