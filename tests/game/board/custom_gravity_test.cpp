// A body with its own gravity falls by its scale, independent of its mass.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/board/CustomGravity.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomGravityTest, PullsByItsOwnScaleWhateverTheMass) {
    engine::World world;
    auto make = [&](float mass, float scale) {
        engine::GameObject* obj = world.GetScene().CreateObject("body");
        auto* body = obj->AddComponent<engine::Rigidbody>();
        body->Mass = mass;
        auto* gravity = obj->AddComponent<bp::CustomGravity>();
        gravity->Rigidbody = body;
        gravity->gravityScale = scale;
        return body;
    };
    engine::Rigidbody* light = make(1, 0.5f);
    engine::Rigidbody* heavy = make(50, 0.5f);
    world.Frame();
    EXPECT_FALSE(light->UseGravity);
    world.Advance(1.0);
    // About one second of fixed steps at half of 9.81 m/s², for both bodies.
    EXPECT_NEAR(light->Velocity.y, -4.905f, 0.3f);
    EXPECT_NEAR(heavy->Velocity.y, light->Velocity.y, 1e-4f);
}

} // namespace
