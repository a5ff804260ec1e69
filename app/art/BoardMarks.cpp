#include "app/art/BoardMarks.h"

#include "app/art/BoardArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldAnchor.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/PusherAnimator.h"
#include "game/board/PushersAnimator.h"
#include "game/board/Stage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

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

// Directions run 0 = +z, 1 = +x, 2 = -z and the rest -x, in step with the yaw of 90 degrees times
// direction that callers give the mark.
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

// Each way's cells of push (0: no arm), by the arms that show.
std::array<int, 4> ArmLengths(const PushersAnimator* pushers) {
    std::array<int, 4> lengths{};
    for (size_t d = 0; pushers && d < pushers->pushers.size() && d < 4; ++d) {
        const PusherAnimator* arm = pushers->pushers[d];
        if (arm && arm->GetGameObject()->ActiveSelf() && arm->Data)
            lengths[d] = std::clamp(std::abs(arm->Data->Length), 1, 3);
    }
    return lengths;
}

// The ways a dispenser sends its blocks.
std::array<bool, 4> ArrowWays(const ButtonPusherView* view) {
    std::array<bool, 4> ways{};
    if (!view || !view->Data) return ways;
    for (const DispenserData& d : view->Data->Dispensers) {
        int dir = static_cast<int>(DirectionExt::ToDirection(Grid(d.Direction)));
        if (dir >= 0 && dir <= 3) ways[static_cast<size_t>(dir)] = true;
    }
    return ways;
}

// A dispenser's cap with an arm, or arrows more than one way, lays each way's signs in a lane.
bool Crowded(const std::array<int, 4>& arms, const std::array<bool, 4>& arrows) {
    int ways = 0, pushes = 0;
    for (size_t d = 0; d < 4; ++d) {
        ways += arrows[d] ? 1 : 0;
        pushes += arms[d] > 0 ? 1 : 0;
    }
    return ways > 0 && (ways > 1 || pushes > 0);
}

// One way's lane, from the cap's rim in: the arrow against the rim, the chevrons inside it,
// nested a step apart (farther pushes reach nearer the rim, as on a lone arm). The lane's marks
// are narrower than the lane starts out from the middle, so a lane a quarter turn away never
// meets them. Distances are of the marks' origins from the cap's middle.
struct Lane {
    float Arrow = 0;
    std::vector<float> Chevrons; // innermost first
};

Lane PackLane(bool arrow, int chevrons) {
    constexpr float kRim = 0.3f, kGap = 0.012f, kStep = 0.05f;
    Lane lane;
    float outer = kRim;
    if (arrow) {
        const Bounds& b = LaneArrowMesh()->GetBounds();
        lane.Arrow = outer - b.Max().z;
        outer = lane.Arrow + b.Min().z - kGap;
    }
    const float top = LaneChevronMesh()->GetBounds().Max().z;
    for (int k = 0; k < chevrons; ++k)
        lane.Chevrons.insert(lane.Chevrons.begin(), outer - top - kStep * static_cast<float>(k));
    return lane;
}
} // namespace

void ArmMarks::Start() {
    if (!Pushers) return;
    Transform* cap = GetGameObject()->GetTransform();
    const std::array<int, 4> arms = ArmLengths(Pushers);
    const std::array<bool, 4> arrows = ArrowWays(Dispenser);
    const bool crowded = Crowded(arms, arrows);
    int count = 0;
    for (int length : arms)
        count += length > 0 ? 1 : 0;
    const bool shared = count > 1;
    for (size_t d = 0; d < 4; ++d) {
        const int length = arms[d];
        if (length == 0) continue;
        const Lane lane = PackLane(arrows[d], length);
        // From the cap's middle out towards the arm, nearer the rim the farther the push.
        for (int k = 0; k < length; ++k) {
            const float distance =
                crowded ? lane.Chevrons[static_cast<size_t>(k)] : ChevronDistance(k, length, shared);
            Vector3 p = Centre + Along(static_cast<int>(d), distance);
            p.y = kCapTop;
            Mark(cap, "PushMark", p, 90.f * static_cast<float>(d),
                 crowded  ? LaneChevronMesh()
                 : shared ? SmallChevronMesh()
                          : ChevronMesh(),
                 MarkMaterial());
            ++m_chevrons;
        }
    }
}

void DispenserArrows::Start() {
    if (!View || !View->Data || !View->ButtonMesh) return;
    Transform* cap = View->ButtonMesh->GetGameObject()->GetTransform();
    const auto* armMarks = cap->GetGameObject()->GetComponent<ArmMarks>();
    const std::array<int, 4> arms = ArmLengths(armMarks ? armMarks->Pushers : nullptr);
    const std::array<bool, 4> arrows = ArrowWays(View);
    const bool crowded = Crowded(arms, arrows);
    for (size_t d = 0; d < 4; ++d) {
        if (!arrows[d]) continue;
        const int dir = static_cast<int>(d);
        Vector3 p = Along(dir, crowded ? PackLane(true, arms[d]).Arrow : 0.2f);
        p.y = kCapTop + 0.004f;
        Mark(cap, "DispenseArrow", p, 90.f * static_cast<float>(dir),
             crowded ? LaneArrowMesh() : DispenseArrowMesh(), DispenseArrowMaterial());
        ++m_arrows;
    }
}

void ChargeBadge::Start() {
    if (!View || !View->Data || !Anchor) return;
    struct Side {
        Vector3Int Cell;
        Vector3 Offset; // from the button's cell, in the world
    };
    // Past the far rim it floats higher, clear of the cap's top as the camera sees it; beside the
    // cap it sits just past the rim at the cap's height, clear of the next cells' caps. With a
    // button on every side it stays past the far rim.
    static constexpr Side kSides[] = {
        {Stage::North, {0, 0.65f, 0.36f}},
        {Stage::East, {0.62f, 0.15f, 0}},
        {Stage::West, {-0.62f, 0.15f, 0}},
        {Stage::South, {0, 0.15f, -0.82f}},
    };
    const Stage* stage = Stage::Of(View);
    const Vector3Int at = Grid(View->Data->Position);
    Anchor->WorldOffset = kSides[0].Offset;
    if (!stage) return;
    for (const Side& side : kSides)
        if (!stage->HasObstacle(at + side.Cell)) {
            Anchor->WorldOffset = side.Offset;
            return;
        }
}

void HoleMarks::Start() {
    if (!View) return;
    int amount = std::clamp(View->Amount, 1, 6);
    Transform* hole = GetGameObject()->GetTransform();
    // Along the rim nearest the camera (South), on the floor's top.
    const float spacing = 0.22f;
    for (int i = 0; i < amount; ++i) {
        // Centres the row on x = 0: three pips sit at -0.22, 0 and 0.22.
        float x = (static_cast<float>(i) - static_cast<float>(amount - 1) * 0.5f) * spacing;
        m_pips.push_back(Mark(hole, "CapacityMark", {x, 0.505f, -0.38f}, 0, PipMesh(), PipEmptyMaterial()));
    }
}

void HoleMarks::Update() {
    if (!View) return;
    // m_lit starts at 0, which matches the empty material Start gives the pips.
    int lit = std::clamp(View->blockCount, 0, static_cast<int>(m_pips.size()));
    if (lit == m_lit) return;
    for (int i = 0; i < static_cast<int>(m_pips.size()); ++i)
        m_pips[static_cast<size_t>(i)]->SetSharedMaterials(
            {i < lit ? PipFullMaterial() : PipEmptyMaterial()});
    m_lit = lit;
}

} // namespace bp::app
