/*
 * Sets the flag's default from one draw before the flag's own Init runs: 0.49 gives true, 0.5
 * false.
 */
#include "analytics/ABTest.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace bp {

ABTest::ABTest() : UseALevel("AB_UseALevel", false) {}

void ABTest::Init() {
    engine::Random::InitState(engine::Clock::Now().Millisecond());
    float draw = engine::Random::Value();
    UseALevel.Default = draw < 0.5f;
    UseALevel.Init();
}

} // namespace bp
