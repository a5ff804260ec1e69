#pragma once
// The fixture of the tween and sequence tests: a world stepping 1/16 s a frame, a component with a
// colour to tween, and one that runs a function from its first Update.

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/engine/Near.h"
#include "support/engine/SceneTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace engine::test {

constexpr double kStep = 1.0 / 16; // exact in binary, so frame times add up exactly

class Tinted : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color c) { m_color = c; }

private:
    Color m_color;
};

// Runs a function once, from its first Update.
class OnFirstUpdate : public Component {
public:
    std::function<void()> Call;

protected:
    void Update() override {
        if (auto call = std::exchange(Call, nullptr)) call();
    }
};

struct TweenTest : test::SceneTest {

    TweenTest() { world.SetFrameStep(kStep); }
    ~TweenTest() override { Tweens::SetDefaultEase(Ease::OutQuad); }

    Transform* NewTransform(const char* name = "t") { return scene.CreateObject(name)->GetTransform(); }
    float X(Transform* t) const { return t->LocalPosition().x; }
};

} // namespace engine::test
