/*
 * Each component works on its own and shares no state with the others. The mover and the spinner
 * advance by speed times frame time, so their pace does not depend on the frame rate. The tint
 * acts only when SetColor is called, and the rectangle is adjusted once, in Awake.
 */
#include "game/flow/SceneEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/DeviceUtil.h"

#include <algorithm>

namespace bp {

void ItemMove::Start() {
    if (!StartPoint || !EndPoint) return;
    engine::Transform* t = GetTransform();
    const engine::Vector3 own = t->Position();
    engine::Vector3 a = StartPoint->Position(), b = EndPoint->Position();
    // Both end points are brought to the object's height, so the path is level.
    a.y = b.y = own.y;
    StartPoint->SetPosition(a);
    EndPoint->SetPosition(b);
    const float span = b.x - a.x;
    // The object is put on the line at its own share of the x span: ends at 2 and 10 with the
    // object at 4 give 0.25, a quarter of the way in z too. Ends with equal x give 0, the start
    // point, instead of a division by zero.
    const float u = span == 0 ? 0.f : std::clamp((own.x - a.x) / span, 0.f, 1.f);
    t->SetPosition({a.x + (b.x - a.x) * u, own.y, a.z + (b.z - a.z) * u});
}

void ItemMove::Update() {
    if (!Move || !StartPoint || !EndPoint) return;
    engine::Transform* t = GetTransform();
    const engine::Vector3 target = Forward ? EndPoint->Position() : StartPoint->Position();
    const engine::Vector3 here = t->Position();
    const float step = Speed * engine::Time::DeltaTime();
    const engine::Vector3 d = target - here;
    const float distance = d.Magnitude();
    // A step that reaches the target lands exactly on it, and the next frame heads back. This also
    // covers a distance of 0, which must not reach the division. Otherwise a step of 0.5 over a
    // distance of 2 covers a quarter of d.
    t->SetPosition(step >= distance ? target : here + d * (step / distance));
    if (step >= distance) Forward = !Forward;
}

void ItemRotate::Start() {
    m_value = GetTransform()->LocalEulerAngles().y;
}

void ItemRotate::Update() {
    if (!Rotate) return;
    m_value += engine::Time::DeltaTime() * Speed;
    // Past a full turn the angle wraps, for example 365 to 5, so it does not grow without end at
    // positive speed.
    if (m_value > 360) m_value -= 360;
    engine::Vector3 e = GetTransform()->LocalEulerAngles();
    GetTransform()->SetLocalEulerAngles({e.x, m_value, e.z});
}

void ParticleModify::SetColor(const engine::Color& c) {
    for (const auto& ps : PsrColorNeedSets) {
        if (!ps || !ps->Render.Material) continue;
        // The material may be shared, so a clone takes the colour and other users of the original
        // keep theirs.
        auto own = ps->Render.Material->Clone();
        own->Color = c;
        ps->Render.Material = own;
    }
}

void AutoDestroy::Start() {
    StartRoutine(DestroyCo());
}

engine::Routine AutoDestroy::DestroyCo() {
    co_await engine::Seconds(delay);
    engine::Destroy(GetGameObject());
}

void AlignToView::Update() {
    if (!AlignToCamera) AlignToCamera = engine::Camera::Main();
    if (AlignToCamera) GetTransform()->SetRotation(AlignToCamera->GetTransform()->Rotation());
}

void UIRectLayout::Awake() {
    if (!DeviceUtil::IsIphoneXDevice()) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (!rect || rect->AnchorMax().x != 1) return;
    engine::Vector2 offset = rect->OffsetMax();
    rect->SetOffsetMax({offset.x, offset.y - 44});
}

} // namespace bp
