#pragma once
// The fixture most engine tests start from: a world (1/60 s frames unless a test sets another
// step) and its scene.

#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine::test {

struct SceneTest : ::testing::Test {
    World world;
    Scene& scene = world.GetScene();
};

} // namespace engine::test
