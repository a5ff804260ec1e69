#pragma once
// Shakes its camera about its y axis, strongest at the start and fading out, with a white flash
// that fades over it. A call while a shake runs strengthens and lengthens it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/engine_fwd.h"

namespace bp {

class CameraShake : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> Flash; // may be unset: no flash
    bool debugMode = false;
    float shakeAmount = 0;
    float shakeDuration = 0;
    float shakePercentage = 0;
    float startAmount = 0, startDuration = 0;
    bool isRunning = false;
    bool smooth = false;
    float smoothAmount = 5;
    float defaultShake = 0, defaultDuration = 0;
    float cameraXRot = 0;

    void ShakeCamera();
    void ShakeCamera(float amount, float duration);
    void ShakeIt();

protected:
    void Start() override;

private:
    void Begin();
    engine::Routine Shake();
    void SetFlashShown(bool shown);
};

} // namespace bp
