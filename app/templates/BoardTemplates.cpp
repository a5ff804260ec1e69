#include "app/templates/BoardTemplates.h"

#include "app/art/BoardArt.h"
#include "app/art/BoardMarks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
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

// The streak behind a moving block: a band on the floor behind the block's centre.
std::shared_ptr<const Mesh> TrailMeshOf() {
    // Built on the first call and shared from then on, so further blocks add no mesh data.
    static const std::shared_ptr<Mesh> mesh =
        MeshBuilder().Plane({0.5f, 0.9f}, 1, 1, MeshBuilder::Place({0, -0.45f, 0})).Build("trail");
    return mesh;
}

GameObject* Child(GameObject& parent, const char* name, Vector3 localPos = {}) {
    GameObject* obj = parent.GetScene()->CreateObject(name, parent.GetTransform());
    obj->GetTransform()->SetLocalPosition(localPos);
    return obj;
}

// The materials are set as shared ones, so renderers given the same pointer show the same
// material, which the button caps rely on. The renderer is returned for callers that go on to
// change it, such as turning its shadows off.
MeshRenderer* AddMesh(GameObject& obj, std::shared_ptr<const Mesh> mesh, std::vector<MaterialPtr> materials) {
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
    // With no steady rate, the particles come from the single burst at time 0, so count alone
    // decides how many appear.
    ps->Emission.RateOverTime = 0;
    ps->Emission.Bursts = {ParticleSystem::Burst{0.f, count, 1, 0.01f}};
    ps->Shape.Type = ParticleSystem::ShapeType::Cone;
    ps->Shape.Angle = 35;
    ps->Shape.Radius = 0.3f;
    ps->ColorOverLifetime.Enabled = true;
    ps->SizeOverLifetime.Enabled = true;
    ps->Render.Material = SparkMaterial();
    return ps;
}

// One button body: base, cap, four arms (North, East, South, West) and the collider of its cells.
// cells: 0 single, 1 two cells along x (East), 2 two cells along z (North).
GameObject* Body(GameObject& root, const char* name, int cells, const MaterialPtr& capMat) {
    // The body's origin is the centre of its first cell and a second cell extends towards +x or
    // +z, which is why the double shapes shift their centre by 0.5 below.
    const ButtonShape shape = cells == 0   ? ButtonShape::Single
                              : cells == 1 ? ButtonShape::DoubleX
                                           : ButtonShape::DoubleZ;
    GameObject* body = Child(root, name);
    auto* pushers = body->AddComponent<PushersAnimator>();
    AddMesh(*body, ButtonBaseMesh(shape), {ButtonBaseMaterial()});
    GameObject* cap = Child(*body, "Cap", {0, kCapRestY, 0});
    AddMesh(*cap, ButtonCapMesh(shape), {capMat});
    pushers->buttonTrans = cap->GetTransform();
    auto* marks = cap->AddComponent<ArmMarks>();
    marks->Pushers = pushers;
    marks->Centre = {cells == 1 ? 0.5f : 0.f, 0, cells == 2 ? 0.5f : 0.f};

    auto* collider = body->AddComponent<BoxCollider>();
    // The controller's ray looks for this layer, so it has to be set on the object that carries
    // the collider.
    body->Layer = kButtonLayer;
    // For two cells along x the box is 2 wide with its centre at 0.5, so it runs from -0.5 to 1.5
    // and covers both cells.
    collider->Size = cells == 0 ? Vector3{1, 1, 1} : cells == 1 ? Vector3{2, 1, 1} : Vector3{1, 1, 2};
    collider->Center = cells == 0 ? Vector3{} : cells == 1 ? Vector3{0.5f, 0, 0} : Vector3{0, 0, 0.5f};

    // Arms rest against the outside of the body's housing, facing out of it, so a player sees
    // which way each button pushes; the plate then touches the back of a block in front.
    float cx = cells == 1 ? 0.5f : 0.f, cz = cells == 2 ? 0.5f : 0.f;
    // Half the body's length plus 0.02, which puts the arms just outside the collider. With two
    // cells along x the east arm is at 0.5 + 1.02 = 1.52 and the west arm at 0.5 - 1.02 = -0.52.
    float hx = cells == 1 ? 1.02f : 0.52f, hz = cells == 2 ? 1.02f : 0.52f;
    struct ArmPlace {
        const char* name;
        Vector3 pos;
        float yaw;
        bool wide;
    };
    // A yaw of 0 faces +z, and each entry turns 90 degrees further. The wide plate goes on the two
    // arms that stand against a side two cells long.
    const ArmPlace places[4] = {
        {"ArmNorth", {cx, kArmY, cz + hz}, 0, cells == 1},
        {"ArmEast", {cx + hx, kArmY, cz}, 90, cells == 2},
        {"ArmSouth", {cx, kArmY, cz - hz}, 180, cells == 1},
        {"ArmWest", {cx - hx, kArmY, cz}, 270, cells == 2},
    };
    for (const ArmPlace& p : places) {
        GameObject* arm = Child(*body, p.name, p.pos);
        arm->GetTransform()->SetLocalEulerAngles({0, p.yaw, 0});
        GameObject* ext = Child(*arm, "Extender");
        AddMesh(*ext, ArmExtenderMesh(), {ArmExtenderMaterial()});
        AddMesh(*arm, PusherArmMesh(p.wide), {PusherArmMaterial()});
        // The list is filled in the order of places, so index 0 is north, 1 east, 2 south and 3
        // west in the three bodies alike. Reordering places would change what an index means.
        pushers->pushers.push_back(arm->AddComponent<PusherAnimator>());
    }
    return body;
}

TemplateRef ButtonTemplate(const char* name, bool dispenser) {
    return std::make_shared<Template>(name, [dispenser](GameObject& root) {
        auto* view = root.AddComponent<ButtonPusherView>();
        // Each copy's caps share one material of their own, so greying one button's cap leaves
        // the others alone.
        MaterialPtr capMat = NewButtonCapMaterial(dispenser);
        GameObject* single = Body(root, "singleMode", 0, capMat);
        GameObject* dualH = Body(root, "dualModeH", 1, capMat);
        GameObject* dualV = Body(root, "dualModeV", 2, capMat);
        view->singleMode = single;
        view->dualModeH = dualH;
        view->dualModeV = dualV;
        view->ButtonMesh = single->GetTransform()->Find("Cap")->GetGameObject()->GetComponent<MeshRenderer>();
        if (dispenser) {
            root.AddComponent<DispenserArrows>()->View = view;
            view->ButtonMesh->GetGameObject()->GetComponent<ArmMarks>()->Dispenser = view;
        }

        // The charge counter: a label over the button on a small canvas of its own.
        GameObject* counter = Child(root, "Counter");
        auto* canvas = counter->AddComponent<Canvas>();
        canvas->SortOrder = 1;
        GameObject* labelObj =
            root.GetScene()->CreateObject<RectTransform>("AmountDisplay", counter->GetTransform());
        auto* rect = static_cast<RectTransform*>(labelObj->GetTransform());
        rect->SetSizeDelta({90, 60});
        auto* label = labelObj->AddComponent<Label>();
        label->FontSize = 40;
        label->Bold = true;
        label->SetColor(Color::Hex(0x1E2A36));
        label->RaycastTarget = false;
        auto* anchor = labelObj->AddComponent<WorldAnchor>();
        anchor->Target = root.GetTransform();
        // A badge beside the cap, so none of the cap's own signs crosses the digit; which side
        // depends on the neighbours, known once the layout is built.
        auto* badge = root.AddComponent<ChargeBadge>();
        badge->View = view;
        badge->Anchor = anchor;
        view->AmountDisplay = label;
    });
}

} // namespace

BoardTemplates MakeBoardTemplates() {
    BoardTemplates t;
    Resources::Register<Template>("BlockSkin/BlockSkin1",
                                  std::make_shared<Template>("BlockSkin1", [](GameObject& root) {
                                      AddMesh(root, BlockMesh(), {BlockMaterial()});
                                  }));
    Resources::Register<Template>("BlockSkin/BlockSkin1Hole1",
                                  std::make_shared<Template>("BlockSkin1Hole1", [](GameObject& root) {
                                      AddMesh(root, HoleMesh(1), {HolePitMaterial(), HoleRimMaterial()});
                                  }));
    Resources::Register<Template>("BlockSkin/BlockSkin1Hole2",
                                  std::make_shared<Template>("BlockSkin1Hole2", [](GameObject& root) {
                                      AddMesh(root, HoleMesh(2), {HolePitMaterial(), HoleRimMaterial()});
                                  }));

    t.ButtonPusher = ButtonTemplate("ButtonPusher", false);
    t.ButtonDispenser = ButtonTemplate("ButtonDispenser", true);
    t.Pushable = std::make_shared<Template>("Pushable", [](GameObject& root) {
        GameObject* trail = Child(root, "Trail");
        // The block's own model is not made here; this template holds just the trail and the view.
        auto* r = AddMesh(*trail, TrailMeshOf(), {TrailMaterial()});
        r->CastShadows = false;
        root.AddComponent<PushableView>()->trailEffect = trail;
    });
    t.Consumer = std::make_shared<Template>("Consumer", [](GameObject& root) {
        auto* view = root.AddComponent<ConsumerView>();
        // The order matters to code that indexes the list: the half burst is entry 0 and the full
        // one entry 1, with twice the particles and more speed.
        view->FillAmountFx.push_back(
            AddBurst(root, "FillHalf", 12, Color::Hex(0xFFFFFF), Color::Hex(0xFFE9A8), 2.0f));
        view->FillAmountFx.push_back(
            AddBurst(root, "FillFull", 24, Color::Hex(0xFFF3C4), Color::Hex(0x9FE3FF), 3.0f));
        view->confetti = AddBurst(root, "Confetti", 40, Color::Hex(0xFF7A7A), Color::Hex(0x7AB8FF), 4.0f);
        root.AddComponent<HoleMarks>()->View = view;
    });
    t.Floor = std::make_shared<Template>("Floor", [](GameObject& root) {
        root.AddComponent<FloorView>();
        AddMesh(root, FloorTileMesh(), {FloorMaterial()});
    });
    t.Belt = std::make_shared<Template>("Belt", [](GameObject& root) {
        auto* view = root.AddComponent<ConveyorBeltView>();
        view->MeshRenderer = AddMesh(root, BeltMesh(), {BeltFrameMaterial(), BeltStripesMaterial()});
    });
    t.HighLight = std::make_shared<Template>("BlockHightLight", [](GameObject& root) {
        auto* sweep = root.AddComponent<BlockHightLight>();
        // The strip starts 2 units to the -x side of the root, with a lift of 0.02 that keeps it
        // off a surface at the root's height.
        GameObject* light = Child(root, "HightLight", {-2.0f, 0.02f, 0});
        AddMesh(*light, HighlightSweepMesh(), {HighlightSweepMaterial()})->CastShadows = false;
        sweep->HightLight = light->GetTransform();
    });
    return t;
}

} // namespace bp::app
