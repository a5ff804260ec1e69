// Transforms: hierarchy, child order, world and local values, rotations.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "support/engine/Near.h"
#include "support/engine/SceneTest.h"

#include <gtest/gtest.h>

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
    obj->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(obj->ActiveInHierarchy());
    EXPECT_EQ(counter->Disabled, 1);
}

} // namespace
