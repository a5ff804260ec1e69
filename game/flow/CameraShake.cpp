/*
 * Turns the camera by a random yaw every frame while strength and remaining duration decay
 * together. The public calls set the shared amount and duration fields and then go through Begin,
 * which starts the routine unless one is running. A running routine reads those same fields, so it
 * picks up a new call on its next pass.
 */
#include "game/flow/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace bp {

void CameraShake::Start() {
    if (debugMode) ShakeCamera();
    // The routine wears these two fields down, so the configured values are kept for ShakeIt to
    // restore.
    defaultShake = shakeAmount;
    defaultDuration = shakeDuration;
    cameraXRot = GetTransform()->EulerAngles().x;
}

void CameraShake::ShakeCamera() {
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    Begin();
}

// Adds to what is left of a running shake, and the start values take the sum so that the fade
// begins again from full strength.
void CameraShake::ShakeCamera(float amount, float duration) {
    shakeAmount += amount;
    shakeDuration += duration;
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    Begin();
}

// Zeroing first makes the addition yield exactly the defaults, however much of an earlier shake
// remains.
void CameraShake::ShakeIt() {
    shakeAmount = 0;
    shakeDuration = 0;
    ShakeCamera(defaultShake, defaultDuration);
}

void CameraShake::Begin() {
    if (!isRunning && GetGameObject()->ActiveInHierarchy()) StartRoutine(Shake());
}

void CameraShake::SetFlashShown(bool shown) {
    if (Flash) Flash->GetGameObject()->SetActive(shown);
}

engine::Routine CameraShake::Shake() {
    isRunning = true;
    if (Flash) {
        SetFlashShown(true);
        engine::SpriteRenderer* flash = Flash.Get();
        flash->Color = engine::Color::White();
        // The fade can outlast this component, so the callback checks the reference before using
        // it.
        engine::Ref<CameraShake> self = this;
        auto fade = engine::Tweens::To<engine::Color>(
            flash, [flash] { return flash->Color; }, [flash](engine::Color c) { flash->Color = c; },
            engine::Color(1, 1, 1, 0.5f), 0.6f);
        engine::Tweens::CreateSequence()
            ->Append(fade)
            ->AppendCallback([self] {
                if (self) self->SetFlashShown(false);
            })
            ->SetUpdate(true);
    }
    while (shakeDuration > 0.01f) {
        const float r = (engine::Random::InsideUnitSphere() * shakeAmount).y;
        shakePercentage = startDuration != 0 ? shakeDuration / startDuration : 0;
        shakeAmount = startAmount * shakePercentage;
        const float dt = engine::Time::DeltaTime();
        // Removes a share of the rest each frame, so the duration is not a countdown in seconds.
        // At 60 frames per second about 9 percent goes per frame, and a duration of 1 drops below
        // 0.01 after some 48 frames, or 0.8 seconds.
        shakeDuration += (0 - shakeDuration) * std::clamp(dt * 5.5f, 0.f, 1.f);
        const engine::Quaternion target = engine::Quaternion::Euler(cameraXRot, r, 0);
        engine::Transform* t = GetTransform();
        if (smooth) {
            const float k = std::clamp(dt * smoothAmount, 0.f, 1.f);
            const engine::Quaternion& q = t->LocalRotation();
            // Blending the components shortens the quaternion, so it is normalized before use as a
            // rotation.
            t->SetLocalRotation(engine::Quaternion{q.x + (target.x - q.x) * k, q.y + (target.y - q.y) * k,
                                                   q.z + (target.z - q.z) * k, q.w + (target.w - q.w) * k}
                                    .Normalized());
        } else {
            t->SetLocalRotation(target);
        }
        co_await engine::NextFrame();
    }
    SetFlashShown(false);
    isRunning = false;
}

} // namespace bp
