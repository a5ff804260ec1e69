// The scene effects: the camera shake's start and end, the spinner's wrap at a full turn, the
// mover landing on its end point and turning back, the timed self-destruct and the billboard.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/CameraShake.h"
#include "game/flow/SceneEffects.h"

#include <cmath>
#include <gtest/gtest.h>

namespace bp {
namespace {

struct SceneEffectsTest : ::testing::Test {
    engine::World world; // 1/60 s frames
    engine::Scene& scene = world.GetScene();
};

TEST_F(SceneEffectsTest, AShakeFadesOutAndACallWhileItRunsRestartsNothing) {
    auto* cam = scene.CreateObject("Camera");
    cam->GetTransform()->SetEulerAngles({60, 0, 0});
    auto* flashObj = scene.CreateObject("Flash");
    auto* flash = flashObj->AddComponent<engine::SpriteRenderer>();
    flashObj->SetActive(false);
    auto* shake = cam->AddComponent<CameraShake>();
    shake->shakeAmount = 2;
    shake->shakeDuration = 0.5f;
    shake->Flash = flash;
    world.Frame(); // Start: the defaults are taken
    EXPECT_FLOAT_EQ(shake->defaultShake, 2);
    EXPECT_NEAR(shake->cameraXRot, 60, 1e-3);

    shake->ShakeIt();
    EXPECT_TRUE(shake->isRunning);
    EXPECT_TRUE(flashObj->ActiveSelf());
    world.RunFrames(3);
    const float afterThree = shake->shakeDuration;
    shake->ShakeIt(); // resets amplitude and duration to the defaults; the routine goes on
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.5f);
    EXPECT_FLOAT_EQ(shake->startAmount, 2);
    EXPECT_LT(afterThree, 0.5f);
    float yaw = 0;
    for (int i = 0; i < 120 && shake->isRunning; ++i) {
        world.Frame();
        yaw = std::max(yaw, std::abs(cam->GetTransform()->LocalRotation().y));
    }
    EXPECT_FALSE(shake->isRunning);
    EXPECT_GT(yaw, 0) << "the camera moved";
    EXPECT_FALSE(flashObj->ActiveSelf());
    EXPECT_NEAR(cam->GetTransform()->EulerAngles().x, 60, 0.5f);

    // A shake with nothing left to shake ends at once: the flash goes off in the same frame.
    shake->shakeAmount = 0;
    shake->shakeDuration = 0.005f;
    const engine::Quaternion before = cam->GetTransform()->LocalRotation();
    shake->ShakeCamera();
    EXPECT_FALSE(shake->isRunning);
    EXPECT_FALSE(flashObj->ActiveSelf());
    EXPECT_EQ(cam->GetTransform()->LocalRotation().y, before.y);
}

TEST_F(SceneEffectsTest, TheSpinnerWrapsAtAFullTurnAndNeverShowsMore) {
    auto* obj = scene.CreateObject("Prop");
    obj->GetTransform()->SetLocalEulerAngles({0, 359.9f, 0});
    auto* spin = obj->AddComponent<ItemRotate>();
    spin->Speed = 10;
    world.Frame(); // Start reads 359.9; the frame's turn already crosses 360
    for (int i = 0; i < 5; ++i) {
        EXPECT_LE(spin->Value(), 360);
        world.Frame();
    }
    EXPECT_LT(spin->Value(), 1.5f);
    EXPECT_GT(spin->Value(), 0);
}

TEST_F(SceneEffectsTest, TheMoverLandsOnItsEndAndTurnsBack) {
    auto* a = scene.CreateObject("A");
    auto* b = scene.CreateObject("B");
    a->GetTransform()->SetPosition({0, 5, 0});
    b->GetTransform()->SetPosition({1, 7, 0});
    auto* obj = scene.CreateObject("Mover");
    obj->GetTransform()->SetPosition({0.95f, 2, 0});
    auto* move = obj->AddComponent<ItemMove>();
    move->StartPoint = a->GetTransform();
    move->EndPoint = b->GetTransform();
    move->Speed = 6; // 0.1 a frame: overshoots the 0.05 left
    world.Frame();
    EXPECT_EQ(a->GetTransform()->Position().y, 2) << "the end points come to the mover's height";
    EXPECT_EQ(obj->GetTransform()->Position().x, 1);
    EXPECT_FALSE(move->Forward);
    world.Frame();
    EXPECT_NEAR(obj->GetTransform()->Position().x, 0.9f, 1e-4);
}

TEST_F(SceneEffectsTest, SelfDestructWaitsItsGameTimeAndTheBillboardFacesTheCamera) {
    auto* camObj = scene.CreateObject("Main");
    camObj->AddComponent<engine::Camera>()->IsMain = true;
    camObj->GetTransform()->SetEulerAngles({40, 20, 0});
    auto* board = scene.CreateObject("Label");
    board->AddComponent<AlignToView>();
    auto* spark = scene.CreateObject("Spark");
    spark->AddComponent<AutoDestroy>()->delay = 0.3f;
    engine::Ref<engine::GameObject> alive = spark;
    world.Advance(0.25);
    EXPECT_TRUE(alive);
    world.Advance(0.1);
    EXPECT_FALSE(alive);
    const engine::Vector3 e = board->GetTransform()->EulerAngles();
    EXPECT_NEAR(e.x, 40, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
}

} // namespace
} // namespace bp
