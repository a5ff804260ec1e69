#include "app/templates/BoardTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureMaker.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldAnchor.h"
#include "game/board/BlockHightLight.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/ConveyorBeltView.h"
#include "game/board/PushableView.h"
#include "game/board/PusherAnimator.h"
#include "game/board/PushersAnimator.h"
#include "game/board/ViewComponent.h"

namespace bp::app {

using namespace engine;
using MaterialPtr = std::shared_ptr<Material>;

namespace {

// Heights, in the local space of an object on the block layer (y = 1): the floor's top is at
// -0.5, so a block model stands on it from -0.5 up. Blocks are low tiles, so a two-block hole
// stacks its second block 0.36 above the first.
constexpr float kBlockHeight = 0.34f;
constexpr float kFloorTop = 0.5f; // world y of the floor's top face

struct Look {
    std::shared_ptr<Mesh> block, floor, hole1, hole2, belt, buttonBase1, buttonBaseH, buttonBaseV;
    std::shared_ptr<Mesh> cap1, capH, capV, arm1, arm2, extender, highlight, trail;
    MaterialPtr blockMat, floorMat, holeMat, holeRim, beltFrame, beltStripes, baseMat, armMat, extenderMat,
        highlightMat, sparkMat, trailMat;
};

Look MakeLook() {
    Look k;
    k.block = MeshBuilder().RoundedBox({0.86f, kBlockHeight, 0.86f}, 0.08f, 3,
                                       MeshBuilder::Place({0, -0.5f + kBlockHeight / 2, 0})).Build("block");
    k.floor = MeshBuilder().Box({0.98f, 1.0f, 0.98f}).Build("floor tile");
    // A pit: walls and floor facing inwards, and a rim at floor level.
    auto pit = [](float depth, const char* name) {
        MeshBuilder b;
        b.SetSubMesh(0).Box({0.9f, depth, 0.9f}, MeshBuilder::Place({0, kFloorTop - depth / 2, 0}),
                            MeshBuilder::AllFaces & ~MeshBuilder::Top, true);
        b.SetSubMesh(1);
        const float w = 0.06f;
        b.Box({1.0f, 0.04f, w}, MeshBuilder::Place({0, kFloorTop, 0.47f}));
        b.Box({1.0f, 0.04f, w}, MeshBuilder::Place({0, kFloorTop, -0.47f}));
        b.Box({w, 0.04f, 1.0f}, MeshBuilder::Place({0.47f, kFloorTop, 0}));
        b.Box({w, 0.04f, 1.0f}, MeshBuilder::Place({-0.47f, kFloorTop, 0}));
        return b.Build(name);
    };
    // Pit floors where the blocks come to rest: 0.36 + bottom for one block, 0 + bottom for two.
    k.hole1 = pit(0.5f + 0.14f, "hole 1");
    k.hole2 = pit(1.0f, "hole 2");
    k.belt = MeshBuilder()
                 .SetSubMesh(0)
                 .Box({0.96f, 0.05f, 1.0f}, MeshBuilder::Place({0, kFloorTop + 0.02f, 0}))
                 .SetSubMesh(1)
                 .Plane({0.8f, 1.0f}, 1, 1, MeshBuilder::Place({0, kFloorTop + 0.05f, 0}))
                 .Build("belt");
    auto base = [](Vector3 size, Vector3 center, const char* name) {
        return MeshBuilder().RoundedBox(size, 0.1f, 3, MeshBuilder::Place(center)).Build(name);
    };
    k.buttonBase1 = base({0.92f, 0.42f, 0.92f}, {0, -0.5f + 0.21f, 0}, "button base");
    k.buttonBaseH = base({1.92f, 0.42f, 0.92f}, {0.5f, -0.5f + 0.21f, 0}, "button base 2x1");
    k.buttonBaseV = base({0.92f, 0.42f, 1.92f}, {0, -0.5f + 0.21f, 0.5f}, "button base 1x2");
    // Caps hang above their pivot: the pivot rests at -0.45 and is pressed down to -0.6.
    auto cap = [](Vector3 size, Vector3 center, const char* name) {
        return MeshBuilder().RoundedBox(size, 0.12f, 4, MeshBuilder::Place(center)).Build(name);
    };
    k.cap1 = cap({0.62f, 0.24f, 0.62f}, {0, 0.45f, 0}, "cap");
    k.capH = cap({1.56f, 0.24f, 0.62f}, {0.5f, 0.45f, 0}, "cap 2x1");
    k.capV = cap({0.62f, 0.24f, 1.56f}, {0, 0.45f, 0.5f}, "cap 1x2");
    // Arms face their push direction along local +z.
    k.arm1 = MeshBuilder().RoundedBox({0.7f, 0.22f, 0.1f}, 0.04f, 2).Build("arm");
    k.arm2 = MeshBuilder().RoundedBox({1.7f, 0.22f, 0.1f}, 0.04f, 2).Build("arm 2");
    k.extender = MeshBuilder().Box({0.12f, 0.1f, 0.6f}, MeshBuilder::Place({0, 0, 0.25f})).Build("extender");
    k.highlight = MeshBuilder().Plane({0.4f, 1.0f}).Build("sweep");
    k.trail = MeshBuilder().Plane({0.5f, 0.9f}, 1, 1, MeshBuilder::Place({0, -0.45f, 0})).Build("trail");

    k.blockMat = Material::Create(ShaderKind::Lit, Color::Hex(0xF6A04D), "block");
    k.floorMat = Material::Create(ShaderKind::Lit, Color::Hex(0xDCE6EE), "floor");
    k.holeMat = Material::Create(ShaderKind::Lit, Color::Hex(0x3A4A5C), "pit");
    k.holeRim = Material::Create(ShaderKind::Lit, Color::Hex(0x25303C), "pit rim");
    k.beltFrame = Material::Create(ShaderKind::Lit, Color::Hex(0x5C6B7A), "belt frame");
    k.beltStripes = Material::Create(ShaderKind::Lit, Color::White(), "belt stripes");
    k.beltStripes->MainTexture = TextureMaker::Stripes(16, 64, Color::Hex(0x8FA3B5), Color::Hex(0x6E8294), 4);
    k.baseMat = Material::Create(ShaderKind::Lit, Color::Hex(0x4F7CAC), "button base");
    k.armMat = Material::Create(ShaderKind::Lit, Color::Hex(0xEDEFF2), "arm");
    k.extenderMat = Material::Create(ShaderKind::Lit, Color::Hex(0x9AA5B1), "extender");
    k.highlightMat = Material::Create(ShaderKind::Additive, Color(1, 1, 1, 0.6f), "sweep");
    k.sparkMat = Material::Create(ShaderKind::Additive, Color::White(), "spark");
    k.trailMat = Material::Create(ShaderKind::Transparent, Color(1, 1, 1, 0.35f), "trail");
    return k;
}

const Look& Art() {
    static const Look look = MakeLook();
    return look;
}

GameObject* Child(GameObject& parent, const char* name, Vector3 localPos = {}) {
    GameObject* obj = parent.GetScene()->CreateObject(name, parent.GetTransform());
    obj->GetTransform()->SetLocalPosition(localPos);
    return obj;
}

MeshRenderer* AddMesh(GameObject& obj, std::shared_ptr<Mesh> mesh, std::vector<MaterialPtr> materials) {
    auto* r = obj.AddComponent<MeshRenderer>();
    r->Mesh = std::move(mesh);
    r->SetSharedMaterials(std::move(materials));
    return r;
}

ParticleSystem* AddBurst(GameObject& parent, const char* name, int count, Color a, Color b, float speed) {
    GameObject* obj = Child(parent, name, {0, 0.6f, 0});
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->Main.Loop = false;
    ps->Main.Duration = 1.0f;
    ps->Main.PlayOnAwake = false;
    ps->Main.StartLifetime = {0.5f, 0.9f};
    ps->Main.StartSpeed = {speed * 0.6f, speed};
    ps->Main.StartSize = {0.06f, 0.14f};
    ps->Main.StartColor = {a, b};
    ps->Main.GravityModifier = 0.6f;
    ps->Emission.RateOverTime = 0;
    ps->Emission.Bursts = {ParticleSystem::Burst{0.f, count, 1, 0.01f}};
    ps->Shape.Type = ParticleSystem::ShapeType::Cone;
    ps->Shape.Angle = 35;
    ps->Shape.Radius = 0.3f;
    ps->ColorOverLifetime.Enabled = true;
    ps->SizeOverLifetime.Enabled = true;
    ps->Render.Material = Art().sparkMat;
    return ps;
}

// One button body: base, cap, four arms (North, East, South, West) and the collider of its cells.
// cells: 0 single, 1 two cells along x (East), 2 two cells along z (North).
GameObject* Body(GameObject& root, const char* name, int cells, const MaterialPtr& capMat) {
    const Look& k = Art();
    GameObject* body = Child(root, name);
    auto* pushers = body->AddComponent<PushersAnimator>();
    AddMesh(*body, cells == 0 ? k.buttonBase1 : cells == 1 ? k.buttonBaseH : k.buttonBaseV, {k.baseMat});
    GameObject* cap = Child(*body, "Cap", {0, -0.45f, 0});
    AddMesh(*cap, cells == 0 ? k.cap1 : cells == 1 ? k.capH : k.capV, {capMat});
    pushers->buttonTrans = cap->GetTransform();

    auto* collider = body->AddComponent<BoxCollider>();
    body->Layer = kButtonLayer;
    collider->Size = cells == 0 ? Vector3{1, 1, 1} : cells == 1 ? Vector3{2, 1, 1} : Vector3{1, 1, 2};
    collider->Center = cells == 0 ? Vector3{} : cells == 1 ? Vector3{0.5f, 0, 0} : Vector3{0, 0, 0.5f};

    // Arm rest positions inside the body's footprint, facing out of it.
    float cx = cells == 1 ? 0.5f : 0.f, cz = cells == 2 ? 0.5f : 0.f;
    float hx = cells == 1 ? 0.85f : 0.35f, hz = cells == 2 ? 0.85f : 0.35f;
    struct ArmPlace {
        const char* name;
        Vector3 pos;
        float yaw;
        bool wide;
    };
    const ArmPlace places[4] = {
        {"ArmNorth", {cx, -0.3f, cz + hz}, 0, cells == 1},
        {"ArmEast", {cx + hx, -0.3f, cz}, 90, cells == 2},
        {"ArmSouth", {cx, -0.3f, cz - hz}, 180, cells == 1},
        {"ArmWest", {cx - hx, -0.3f, cz}, 270, cells == 2},
    };
    for (const ArmPlace& p : places) {
        GameObject* arm = Child(*body, p.name, p.pos);
        arm->GetTransform()->SetLocalEulerAngles({0, p.yaw, 0});
        GameObject* ext = Child(*arm, "Extender");
        AddMesh(*ext, k.extender, {k.extenderMat});
        AddMesh(*arm, p.wide ? k.arm2 : k.arm1, {k.armMat});
        pushers->pushers.push_back(arm->AddComponent<PusherAnimator>());
    }
    return body;
}

TemplateRef ButtonTemplate(const char* name, bool dispenser) {
    return std::make_shared<Template>(name, [dispenser](GameObject& root) {
        auto* view = root.AddComponent<ButtonPusherView>();
        // Each copy's caps share one material of their own, so greying one button's cap leaves
        // the others alone.
        MaterialPtr capMat = Material::Create(ShaderKind::Lit, dispenser ? Color::Hex(0x7FD67F) : Color::Hex(0xFFD54A), "cap");
        GameObject* single = Body(root, "singleMode", 0, capMat);
        GameObject* dualH = Body(root, "dualModeH", 1, capMat);
        GameObject* dualV = Body(root, "dualModeV", 2, capMat);
        view->singleMode = single;
        view->dualModeH = dualH;
        view->dualModeV = dualV;
        view->ButtonMesh = single->GetTransform()->Find("Cap")->GetGameObject()->GetComponent<MeshRenderer>();

        // The charge counter: a label over the button on a small canvas of its own.
        GameObject* counter = Child(root, "Counter");
        auto* canvas = counter->AddComponent<Canvas>();
        canvas->SortOrder = 1;
        GameObject* labelObj = root.GetScene()->CreateObject<RectTransform>("AmountDisplay", counter->GetTransform());
        auto* rect = static_cast<RectTransform*>(labelObj->GetTransform());
        rect->SetSizeDelta({90, 60});
        auto* label = labelObj->AddComponent<Label>();
        label->FontSize = 40;
        label->Bold = true;
        label->SetColor(Color::Hex(0x1E2A36));
        label->RaycastTarget = false;
        auto* anchor = labelObj->AddComponent<WorldAnchor>();
        anchor->Target = root.GetTransform();
        anchor->WorldOffset = {0, 0.1f, 0};
        view->AmountDisplay = label;
    });
}

} // namespace

BoardTemplates MakeBoardTemplates() {
    const Look& k = Art();
    BoardTemplates t;
    Resources::Register<Template>("BlockSkin/BlockSkin1", std::make_shared<Template>("BlockSkin1", [](GameObject& root) {
        AddMesh(root, Art().block, {Art().blockMat});
    }));
    Resources::Register<Template>("BlockSkin/BlockSkin1Hole1", std::make_shared<Template>("BlockSkin1Hole1", [](GameObject& root) {
        AddMesh(root, Art().hole1, {Art().holeMat, Art().holeRim});
    }));
    Resources::Register<Template>("BlockSkin/BlockSkin1Hole2", std::make_shared<Template>("BlockSkin1Hole2", [](GameObject& root) {
        AddMesh(root, Art().hole2, {Art().holeMat, Art().holeRim});
    }));

    t.ButtonPusher = ButtonTemplate("ButtonPusher", false);
    t.ButtonDispenser = ButtonTemplate("ButtonDispenser", true);
    t.Pushable = std::make_shared<Template>("Pushable", [](GameObject& root) {
        GameObject* trail = Child(root, "Trail");
        auto* r = AddMesh(*trail, Art().trail, {Art().trailMat});
        r->CastShadows = false;
        root.AddComponent<PushableView>()->trailEffect = trail;
    });
    t.Consumer = std::make_shared<Template>("Consumer", [](GameObject& root) {
        auto* view = root.AddComponent<ConsumerView>();
        view->FillAmountFx.push_back(AddBurst(root, "FillHalf", 12, Color::Hex(0xFFFFFF), Color::Hex(0xFFE9A8), 2.0f));
        view->FillAmountFx.push_back(AddBurst(root, "FillFull", 24, Color::Hex(0xFFF3C4), Color::Hex(0x9FE3FF), 3.0f));
        view->confetti = AddBurst(root, "Confetti", 40, Color::Hex(0xFF7A7A), Color::Hex(0x7AB8FF), 4.0f);
    });
    t.Floor = std::make_shared<Template>("Floor", [&k](GameObject& root) {
        root.AddComponent<FloorView>();
        AddMesh(root, k.floor, {k.floorMat});
    });
    t.Belt = std::make_shared<Template>("Belt", [&k](GameObject& root) {
        auto* view = root.AddComponent<ConveyorBeltView>();
        view->MeshRenderer = AddMesh(root, k.belt, {k.beltFrame, k.beltStripes});
    });
    t.HighLight = std::make_shared<Template>("BlockHightLight", [&k](GameObject& root) {
        auto* sweep = root.AddComponent<BlockHightLight>();
        GameObject* light = Child(root, "HightLight", {-2.0f, 0.02f, 0});
        AddMesh(*light, k.highlight, {k.highlightMat})->CastShadows = false;
        sweep->HightLight = light->GetTransform();
    });
    return t;
}

} // namespace bp::app
