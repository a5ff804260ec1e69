#include "app/art/BoardMarks.h"

#include "app/art/BoardArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/PusherAnimator.h"
#include "game/board/PushersAnimator.h"

#include <algorithm>
#include <cstdlib>

namespace bp::app {

using namespace engine;

namespace {

// A cap's top in its own frame (the cap's pivot is kCapRestY below the cap model's middle).
constexpr float kCapTop = -kCapRestY + 0.12f + 0.005f;

MeshRenderer* Mark(Transform* parent, const char* name, Vector3 pos, float yaw,
                   std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material) {
    GameObject* obj = parent->GetGameObject()->GetScene()->CreateObject(name, parent);
    obj->GetTransform()->SetLocalPosition(pos);
    obj->GetTransform()->SetLocalEulerAngles({0, yaw, 0});
    auto* r = obj->AddComponent<MeshRenderer>();
    r->Mesh = std::move(mesh);
    r->SetSharedMaterials({std::move(material)});
    r->CastShadows = false;
    return r;
}

Vector3 Along(int direction, float distance) {
    switch (direction) {
    case 0:
        return {0, 0, distance};
    case 1:
        return {distance, 0, 0};
    case 2:
        return {0, 0, -distance};
    default:
        return {-distance, 0, 0};
    }
}

} // namespace

namespace {
// Where the k-th of `length` chevrons of an arm sits, out from the cap's middle. On a cap with
// one arm they spread from the middle; with more, they keep to a ring clear of the middle, where
// two arms' smaller chevrons never touch (a chevron a quarter turn away lies wholly beside them).
float ChevronDistance(int k, int length, bool shared) {
    const auto kf = static_cast<float>(k);
    if (!shared) return length == 1 ? 0.16f : 0.06f + 0.13f * kf;
    if (length == 1) return 0.21f;
    return 0.2f + (length == 2 ? 0.08f : 0.045f) * kf;
}
} // namespace

void ArmMarks::Start() {
    if (!Pushers) return;
    Transform* cap = GetGameObject()->GetTransform();
    auto active = [this](size_t d) {
        PusherAnimator* arm = d < Pushers->pushers.size() ? Pushers->pushers[d] : nullptr;
        return arm && arm->GetGameObject()->ActiveSelf() && arm->Data ? arm : nullptr;
    };
    int arms = 0;
    for (size_t d = 0; d < 4; ++d)
        arms += active(d) != nullptr ? 1 : 0;
    const bool shared = arms > 1;
    for (size_t d = 0; d < 4; ++d) {
        PusherAnimator* arm = active(d);
        if (!arm) continue;
        int length = std::clamp(std::abs(arm->Data->Length), 1, 3);
        // From the cap's middle out towards the arm, nearer the rim the farther the push.
        for (int k = 0; k < length; ++k) {
            Vector3 p = Centre + Along(static_cast<int>(d), ChevronDistance(k, length, shared));
            p.y = kCapTop;
            Mark(cap, "PushMark", p, 90.f * static_cast<float>(d),
                 shared ? SmallChevronMesh() : ChevronMesh(), MarkMaterial());
            ++m_chevrons;
        }
    }
}

void DispenserArrows::Start() {
    if (!View || !View->Data || !View->ButtonMesh) return;
    Transform* cap = View->ButtonMesh->GetGameObject()->GetTransform();
    bool seen[4] = {};
    for (const DispenserData& d : View->Data->Dispensers) {
        int dir = static_cast<int>(DirectionExt::ToDirection(Grid(d.Direction)));
        if (dir < 0 || dir > 3 || seen[dir]) continue;
        seen[dir] = true;
        Vector3 p = Along(dir, 0.2f);
        p.y = kCapTop + 0.004f;
        Mark(cap, "DispenseArrow", p, 90.f * static_cast<float>(dir), DispenseArrowMesh(),
             DispenseArrowMaterial());
        ++m_arrows;
    }
}

void HoleMarks::Start() {
    if (!View) return;
    int amount = std::clamp(View->Amount, 1, 6);
    Transform* hole = GetGameObject()->GetTransform();
    // Along the rim nearest the camera (South), on the floor's top.
    const float spacing = 0.22f;
    for (int i = 0; i < amount; ++i) {
        float x = (static_cast<float>(i) - static_cast<float>(amount - 1) * 0.5f) * spacing;
        m_pips.push_back(Mark(hole, "CapacityMark", {x, 0.505f, -0.38f}, 0, PipMesh(), PipEmptyMaterial()));
    }
}

void HoleMarks::Update() {
    if (!View) return;
    int lit = std::clamp(View->blockCount, 0, static_cast<int>(m_pips.size()));
    if (lit == m_lit) return;
    for (int i = 0; i < static_cast<int>(m_pips.size()); ++i)
        m_pips[static_cast<size_t>(i)]->SetSharedMaterials(
            {i < lit ? PipFullMaterial() : PipEmptyMaterial()});
    m_lit = lit;
}

} // namespace bp::app
