// Transforms: hierarchy, child order, world and local values, rotations, activity under parents.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "support/engine/Near.h"
#include "support/engine/SceneTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using engine::test::Near;

namespace {

struct TransformTest : test::SceneTest {};

TEST_F(TransformTest, WorldValuesComposeThroughRotatedScaledParents) {
    Transform* parent = scene.CreateObject("p")->GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0)); // local +z points to world +x
    parent->SetLocalScale({2, 2, 2});
    Transform* child = scene.CreateObject("c", parent)->GetTransform();
    child->SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(child->Position(), {12, 0, 0}));
    child->SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child->LocalPosition(), {0, 2, 0}));
    // Re-parenting keeps the world position unless told otherwise.
    child->SetParent(nullptr);
    EXPECT_TRUE(Near(child->Position(), {10, 4, 0}));
    EXPECT_TRUE(Near(child->LossyScale(), {2, 2, 2}));
    child->SetParent(parent, false);
    EXPECT_TRUE(Near(child->LocalPosition(), {10, 4, 0}));
}

TEST_F(TransformTest, ChildOrderAndFirstSibling) {
    Transform* root = scene.CreateObject("root")->GetTransform();
    Transform* a = scene.CreateObject("a", root)->GetTransform();
    Transform* b = scene.CreateObject("b", root)->GetTransform();
    Transform* c = scene.CreateObject("c", root)->GetTransform();
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(root->GetChild(1), a);
    // The order is now c, a, b, so b has moved from index 1 to 2.
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    a->SetSiblingIndex(5); // clamped to the end
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(root->Find("b"), b);
    EXPECT_EQ(root->Find("missing"), nullptr);
}

TEST_F(TransformTest, LookRotationAndEulerAngles) {
    struct Case {
        Vector3 forward;
        Vector3 expectedEuler;
    };
    for (const Case& c : {Case{{0, 0, 1}, {0, 0, 0}}, Case{{1, 0, 0}, {0, 90, 0}},
                          Case{{0, 0, -1}, {0, 180, 0}}, Case{{-1, 0, 0}, {0, 270, 0}}}) {
        Quaternion q = Quaternion::LookRotation(c.forward, Vector3::Up());
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward));
        EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Up()));
        EXPECT_TRUE(Near(q.EulerAngles(), c.expectedEuler, 1e-2f));
    }
    Quaternion tilted = Quaternion::Euler(60, 30, 10);
    EXPECT_TRUE(Near(Quaternion::Euler(tilted.EulerAngles()) * Vector3{1, 2, 3}, tilted * Vector3{1, 2, 3}));
}

TEST_F(TransformTest, ParentingUnderAnInactiveObjectDeactivates) {
    struct Counter : Component {
        int Disabled = 0;
        void OnDisable() override { ++Disabled; }
    };
    GameObject* off = scene.CreateObject("off");
    off->SetActive(false);
    GameObject* obj = scene.CreateObject("obj");
    auto* counter = obj->AddComponent<Counter>();
    // The object's own active flag is untouched; its new parent alone makes it inactive, and
    // OnDisable must fire exactly once.
    obj->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(obj->ActiveInHierarchy());
    EXPECT_EQ(counter->Disabled, 1);
}

// Each object's ActiveInHierarchy is kept as a flag; after every change to a flag or a parent
// anywhere above, it still says what the objects' own flags up to the root say.
TEST_F(TransformTest, ActiveInHierarchyFollowsEveryChangeAbove) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b", a->GetTransform());
    GameObject* c = scene.CreateObject("c", b->GetTransform());
    GameObject* d = scene.CreateObject("d");
    const std::vector<GameObject*> all = {a, b, c, d};
    auto walked = [](const GameObject* o) {
        for (const Transform* t = o->GetTransform(); t; t = t->Parent())
            if (!t->GetGameObject()->ActiveSelf()) return false;
        return true;
    };
    const struct {
        const char* what;
        std::function<void()> change;
        bool expectC; // c's answer, so a check that cannot fail shows
    } steps[] = {
        {"the root switched off", [&] { a->SetActive(false); }, false},
        {"the middle switched off as well", [&] { b->SetActive(false); }, false},
        {"the root back on, the middle still off", [&] { a->SetActive(true); }, false},
        {"the leaf moved to the root", [&] { c->GetTransform()->SetParent(nullptr); }, true},
        {"the off middle moved under d", [&] { b->GetTransform()->SetParent(d->GetTransform()); }, true},
        {"the leaf moved under the off middle", [&] { c->GetTransform()->SetParent(b->GetTransform()); },
         false},
        {"the middle back on", [&] { b->SetActive(true); }, true},
        {"d switched off", [&] { d->SetActive(false); }, false},
        {"an object made under the off d", [&] { scene.CreateObject("e", c->GetTransform()); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(c->ActiveInHierarchy(), step.expectC);
        for (const GameObject* o : all)
            EXPECT_EQ(o->ActiveInHierarchy(), walked(o)) << o->Name;
        for (const Transform* child : c->GetTransform()->Children())
            EXPECT_EQ(child->GetGameObject()->ActiveInHierarchy(), walked(child->GetGameObject()));
    }
}

} // namespace
