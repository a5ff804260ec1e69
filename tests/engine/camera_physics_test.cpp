// Cameras (projection, screen points and rays), physics ray casts against box colliders, and
// rigid bodies moved at fixed steps.
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "support/engine/Near.h"
#include "support/engine/SceneTest.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using engine::test::Near;

namespace {

struct CameraTest : test::SceneTest {

    // The expected pixels in the tests are worked out for this size: its centre is (360, 640) and
    // its width is 0.5625 of its height.
    CameraTest() { Device::SetScreenSize(720, 1280); }
    // The device settings are static and outlive the fixture, so the defaults are put back for
    // whichever test runs next.
    ~CameraTest() override { Device::SetInfo(DeviceInfo{}); }

    // Position and Euler angles are in world space, the angles in degrees. Both are set before the
    // Camera is added.
    Camera* MakeCamera(const Vector3& position, const Vector3& euler = {}) {
        GameObject* obj = scene.CreateObject("camera");
        obj->GetTransform()->SetPosition(position);
        obj->GetTransform()->SetEulerAngles(euler);
        return obj->AddComponent<Camera>();
    }
    // The position is local, so it counts from the parent when one is given and equals the world
    // position otherwise. The size is left at its default, which the tests expect to be one unit
    // along each side.
    BoxCollider* MakeBox(const std::string& name, const Vector3& position, int layer = 0,
                         Transform* parent = nullptr) {
        GameObject* obj = scene.CreateObject(name, parent);
        obj->Layer = layer;
        obj->GetTransform()->SetLocalPosition(position);
        return obj->AddComponent<BoxCollider>();
    }
};

TEST_F(CameraTest, ProjectsTheViewFrustumOntoTheScreen) {
    // Screen 720 × 1280, 60° vertical field of view: at distance 5 the top edge is 5·tan 30° up.
    Camera* cam = MakeCamera({0, 0, 0});
    const float up = 5 * std::tan(30 * math::Deg2Rad), right = up * 720.f / 1280.f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    for (const Case& c :
         {Case{{0, 0, 5}, {360, 640, 5}}, Case{{0, up, 5}, {360, 1280, 5}}, Case{{0, -up, 5}, {360, 0, 5}},
          Case{{right, 0, 5}, {720, 640, 5}}, Case{{-right / 2, 0, 5}, {180, 640, 5}}}) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        EXPECT_TRUE(Near(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f));
    }
    // Turned to look along +x, its right-hand side is world −z.
    cam->GetTransform()->SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({5, 0, 0}), {360, 640, 5}, 1e-2f));
    EXPECT_GT(cam->WorldToScreenPoint({5, 0, -1}).x, 360);
    EXPECT_LT(cam->WorldToScreenPoint({-5, 0, 0}).z, 0); // behind

    // Orthographic: the half height is the orthographic size, whatever the distance.
    cam->GetTransform()->SetEulerAngles({});
    cam->Orthographic = true;
    cam->OrthographicSize = 4;
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 4, 50}), {360, 1280, 50}, 1e-2f));
    // A viewport on the right half of the screen.
    cam->Orthographic = false;
    cam->Viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 5}), {540, 640, 5}, 1e-2f));
}

TEST_F(CameraTest, ScreenWorldScreenRoundTrip) {
    struct Case {
        const char* name;
        Vector3 position, euler;
        bool orthographic;
        Rect viewport;
    };
    for (const Case& c : {Case{"perspective", {0, 0, 0}, {}, false, {0, 0, 1, 1}},
                          Case{"turned", {3, 12, -9}, {50, -20, 5}, false, {0, 0, 1, 1}},
                          Case{"orthographic", {1, 2, 3}, {30, 40, 0}, true, {0, 0, 1, 1}},
                          Case{"viewport", {0, 5, -5}, {45, 0, 0}, false, {0.25f, 0.5f, 0.5f, 0.5f}}}) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera(c.position, c.euler);
        cam->Orthographic = c.orthographic;
        cam->Viewport = c.viewport;
        for (Vector3 s :
             {Vector3{0, 0, 1}, Vector3{360, 640, 7.5f}, Vector3{700, 1200, 60}, Vector3{200, 900, 0.5f}}) {
            Vector3 world = cam->ScreenToWorldPoint(s);
            EXPECT_TRUE(Near(cam->WorldToScreenPoint(world), s, 2e-2f));
            Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
            EXPECT_TRUE(Near(cam->WorldToScreenPoint(ray.origin), {s.x, s.y, cam->NearClipPlane}, 2e-2f));
            Vector3 along = cam->WorldToScreenPoint(ray.GetPoint(20));
            EXPECT_NEAR(along.x, s.x, 2e-2f);
            EXPECT_NEAR(along.y, s.y, 2e-2f);
        }
        scene.DestroyImmediate(cam->GetGameObject());
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraMarkedMainElseTheFirst) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({});
    Camera* second = MakeCamera({});
    // With no camera marked, the one created first is chosen.
    EXPECT_EQ(Camera::Main(), first);
    second->IsMain = true;
    EXPECT_EQ(Camera::Main(), second);
    second->GetGameObject()->SetActive(false);
    // The second camera is still marked as main, but an inactive object does not count, so the
    // choice falls back to the first.
    EXPECT_EQ(Camera::Main(), first);
    first->Depth = 2;
    second->GetGameObject()->SetActive(true);
    second->Depth = 1;
    // Lower depth is drawn first. The depths run against the creation order, so a list in creation
    // order would fail here.
    EXPECT_EQ(Camera::DrawOrder(&scene), (std::vector<Camera*>{second, first}));
}

// Ties projection and physics together: a box centre is projected to a pixel, the pixel is turned
// back into a ray, and that ray must strike the same box.
TEST_F(CameraTest, RayThroughTheProjectedCentreHitsThatBox) {
    Camera* cam = MakeCamera({0, 10, -10}, {45, 0, 0});
    const int kBoard = 8, kHidden = 9;
    BoxCollider* left = MakeBox("left", {-3, 0, 2}, kBoard);
    BoxCollider* right = MakeBox("right", {4, 0.5f, -1}, kBoard);
    BoxCollider* far = MakeBox("far", {0, 0, 6}, kBoard);
    for (BoxCollider* box : {left, right, far}) {
        SCOPED_TRACE(box->Name());
        Vector3 s = cam->WorldToScreenPoint(box->GetTransform()->Position());
        // Stops the test if the centre is behind the camera, since a ray through its pixel would
        // then head away from the box.
        ASSERT_GT(s.z, 0);
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(cam->ScreenPointToRay(s), hit, Physics::Infinity, LayerMask::Of(kBoard)));
        EXPECT_EQ(hit.Collider, box);
        EXPECT_EQ(hit.HitTransform, box->GetTransform());
    }
    // A box on another layer halfway along the same ray is in the way only when the mask has it.
    Vector3 s = cam->WorldToScreenPoint(far->GetTransform()->Position());
    Ray ray = cam->ScreenPointToRay(s);
    // The ray passes through the centre of "far", so half the distance from its origin is a point
    // on the line in front of that box. The cover is therefore the nearer hit whenever its layer
    // is allowed.
    MakeBox("cover", ray.GetPoint(Vector3::Distance(ray.origin, far->GetTransform()->Position()) / 2),
            kHidden);
    EXPECT_EQ(Physics::Raycast(ray, Physics::Infinity, LayerMask::Of(kBoard))->Collider, far);
    EXPECT_EQ(Physics::Raycast(ray, Physics::Infinity, LayerMask::Of(kBoard).With(kHidden))->Collider->Name(),
              "cover");
    // An empty mask lets no layer through, although two boxes lie on this ray.
    EXPECT_FALSE(Physics::Raycast(ray, Physics::Infinity, LayerMask::Nothing()));
}

// Adds nothing to the fixture; it gives the ray cast tests a suite name of their own.
struct PhysicsRaycastTest : CameraTest {};

TEST_F(PhysicsRaycastTest, NearestHitWithinDistanceAmongLiveColliders) {
    // The nearest is neither the first nor the last created.
    BoxCollider* far = MakeBox("far", {0, 0, 20});
    BoxCollider* near = MakeBox("near", {0, 0, 10});
    BoxCollider* farther = MakeBox("farther", {0, 0, 30});
    Ray ray{{0, 0, 0}, {0, 0, 1}};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.Collider, near);
    EXPECT_NEAR(hit.Distance, 9.5f, 1e-4f);
    EXPECT_TRUE(Near(hit.Point, {0, 0, 9.5f}, 1e-3f));
    EXPECT_TRUE(Near(hit.Normal, {0, 0, -1}, 1e-3f));

    std::vector<RaycastHit> all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Collider, near);
    EXPECT_EQ(all[1].Collider, far);
    EXPECT_EQ(all[2].Collider, farther);

    EXPECT_FALSE(Physics::Raycast(ray, 9.4f));
    EXPECT_EQ(Physics::Raycast(ray, 9.6f)->Collider, near);
    EXPECT_EQ(Physics::RaycastAll(ray, 15).size(), 1u);

    // Switched-off colliders and inactive objects (or parents) are not hit.
    near->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->Collider, far);
    near->SetEnabled(true);
    near->GetGameObject()->SetActive(false);
    EXPECT_EQ(Physics::Raycast(ray)->Collider, far);
    GameObject* parent = scene.CreateObject("parent");
    far->GetTransform()->SetParent(parent->GetTransform());
    farther->GetTransform()->SetParent(parent->GetTransform());
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    // A ray that starts inside a box does not hit it; one that points away misses.
    parent->SetActive(true);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 30}, {0, 0, 1}}));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, -1}}));
}

TEST_F(PhysicsRaycastTest, BoxFollowsRotatedScaledParentAndItsCentre) {
    // The parent turns local +x onto world −z and stretches it threefold; the box's centre
    // (1, 0, 0) therefore lies at world z = 7 and the box spans z 5.5 … 8.5, x −0.5 … 0.5.
    GameObject* parent = scene.CreateObject("parent");
    parent->GetTransform()->SetPosition({0, 0, 10});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({3, 1, 1});
    BoxCollider* box = MakeBox("box", {}, 0, parent->GetTransform());
    box->Center = {1, 0, 0};
    EXPECT_TRUE(Near(box->WorldBox().Center, {0, 0, 7}, 1e-3f));
    EXPECT_TRUE(Near(box->WorldBox().HalfExtents, {1.5f, 0.5f, 0.5f}, 1e-3f));

    struct Case {
        Ray ray;
        bool hits;
        float distance;
        Vector3 normal;
    };
    for (const Case& c : {Case{{{0, 0, 0}, {0, 0, 1}}, true, 5.5f, {0, 0, -1}},
                          Case{{{0.45f, 0, 0}, {0, 0, 1}}, true, 5.5f, {0, 0, -1}},
                          Case{{{0.55f, 0, 0}, {0, 0, 1}}, false, 0, {}},
                          Case{{{-5, 0, 8.4f}, {1, 0, 0}}, true, 4.5f, {-1, 0, 0}},
                          Case{{{-5, 0, 8.6f}, {1, 0, 0}}, false, 0, {}},
                          Case{{{0, 5, 6}, {0, -2, 0}}, true, 4.5f, {0, 1, 0}}}) { // direction normalised
        SCOPED_TRACE(testing::Message() << c.ray.origin.x << "," << c.ray.origin.z);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.ray, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.Distance, c.distance, 1e-4f);
        EXPECT_TRUE(Near(hit.Normal, c.normal, 1e-3f));
    }
}

TEST_F(PhysicsRaycastTest, LayerMaskHelpersAndNames) {
    LayerMask::SetLayerName(8, "Buttons");
    LayerMask::SetLayerName(9, "Ground");
    EXPECT_EQ(LayerMask::NameToLayer("Buttons"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    // A name without a layer is skipped and adds no bit, so the mask is 256 + 512 = 768.
    LayerMask mask = LayerMask::GetMask({"Buttons", "Ground", "Nope"});
    EXPECT_EQ(mask.Value, (1 << 8) | (1 << 9));
    EXPECT_TRUE(mask.Contains(9));
    EXPECT_FALSE(mask.Without(9).Contains(9));
    // Layers run from 0 to 31. A number beyond that gives an empty mask and does not wrap round,
    // which for 40 would have set bit 8.
    EXPECT_TRUE(LayerMask::Of(31).Contains(31));
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    EXPECT_EQ(LayerMask::Of(40).Value, 0);
}

struct RigidbodyTest : CameraTest {
    Rigidbody* MakeBody(const Vector3& position = {}) {
        GameObject* obj = scene.CreateObject("body");
        obj->GetTransform()->SetPosition(position);
        return obj->AddComponent<Rigidbody>();
    }
    // One frame that holds exactly one fixed step.
    void OneStep() {
        // With the frame as long as the fixed step, bodies move once per call, so the tests can
        // check the values of a single step.
        world.SetFrameStep(Time::FixedDeltaTime());
        world.Frame();
    }
};

TEST_F(RigidbodyTest, GravityOverOneSecondOfFixedSteps) {
    Rigidbody* body = MakeBody({0, 100, 0});
    // Starts at the same height as the falling body, so the two differ only in the kinematic flag.
    Rigidbody* kinematic = MakeBody({0, 100, 0});
    kinematic->IsKinematic = true;
    GameObject* obj2D = scene.CreateObject("body2d");
    obj2D->GetTransform()->SetPosition({0, 0, 4});
    auto* body2D = obj2D->AddComponent<Rigidbody2D>();
    body2D->GravityScale = 2;

    world.Advance(1.0);
    EXPECT_NEAR(body->Velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(body->Velocity.x, 0, 1e-6f);
    // Semi-implicit Euler over 50 steps of 0.02 s: fallen g·dt²·(50·51/2).
    EXPECT_NEAR(body->Position().y, 100 - 9.81f * 0.0004f * 1275, 1e-2f);
    EXPECT_EQ(kinematic->Position().y, 100);
    EXPECT_NEAR(body2D->Velocity.y, -19.62f, 2e-3f);
    // A 2D body leaves z as it was, which is why the object starts away from 0.
    EXPECT_EQ(obj2D->GetTransform()->Position().z, 4);

    // A frozen clock makes no fixed steps.
    Time::SetTimeScale(0);
    world.Advance(0.5);
    EXPECT_NEAR(body->Velocity.y, -9.81f, 1e-3f);
    // The time scale is static; left at 0 it would freeze game time for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(RigidbodyTest, ForceModesActOnTheNextStep) {
    struct Case {
        ForceMode mode;
        float velocity; // after one 0.02 s step of (0, 0, 4) on a 2 kg body
    };
    // Force and Impulse divide by the mass, the other two ignore it; Force and Acceleration are
    // multiplied by the step, the other two are not. The results are 0.04, 0.08, 2 and 4.
    for (const Case& c : {Case{ForceMode::Force, 4.f / 2 * 0.02f}, Case{ForceMode::Acceleration, 4 * 0.02f},
                          Case{ForceMode::Impulse, 4.f / 2}, Case{ForceMode::VelocityChange, 4}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = MakeBody();
        body->Mass = 2;
        body->UseGravity = false;
        body->AddForce({0, 0, 4}, c.mode);
        EXPECT_EQ(body->Velocity.z, 0); // not before the step
        OneStep();
        EXPECT_NEAR(body->Velocity.z, c.velocity, 1e-5f);
        // The velocity is updated before the position, so the first step already moves the body:
        // an impulse giving 2 m/s moves it 0.04.
        EXPECT_NEAR(body->Position().z, c.velocity * 0.02f, 1e-6f);
        OneStep(); // forces last one step; impulses are given once
        EXPECT_NEAR(body->Velocity.z, c.velocity, 1e-5f);
        scene.DestroyImmediate(body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloff) {
    struct Case {
        const char* name;
        Vector3 body;
        float radius, upwards;
        Vector3 velocity; // force 10 as a velocity change
    };
    const float d = 5 / std::sqrt(2.f);
    for (const Case& c :
         {Case{"half radius", {3, 0, 0}, 6, 0, {5, 0, 0}}, Case{"outside", {0, 0, -7}, 6, 0, {0, 0, 0}},
          Case{"lifted", {3, 0, 0}, 6, 3, {d, d, 0}}, Case{"no radius", {0, -40, 0}, 0, 0, {0, -10, 0}}}) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = MakeBody(c.body);
        body->UseGravity = false;
        body->AddExplosionForce(10, {0, 0, 0}, c.radius, c.upwards, ForceMode::VelocityChange);
        OneStep();
        EXPECT_TRUE(Near(body->Velocity, c.velocity, 1e-3f));
        scene.DestroyImmediate(body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, Body2DForcesAndImpulses) {
    GameObject* obj = scene.CreateObject("body2d");
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->Mass = 4;
    // Without this, one step of gravity would add about −0.196 to the y velocity checked below.
    body->GravityScale = 0;
    body->AddForce({8, 0});                       // 2 m/s² for one step
    body->AddForce({0, 2}, ForceMode2D::Impulse); // 0.5 m/s at once
    OneStep();
    EXPECT_NEAR(body->Velocity.x, 2 * 0.02f, 1e-6f);
    EXPECT_NEAR(body->Velocity.y, 0.5f, 1e-6f);
    EXPECT_NEAR(body->Position().y, 0.5f * 0.02f, 1e-6f);
}

} // namespace
