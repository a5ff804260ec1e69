// The ground is lit only where the board's shadows can fall and is the camera's clear colour
// elsewhere: while every shipped level plays by itself, each shadow a piece throws lands on the
// lit ground, and the clear colour is the lit ground's colour in full light.
#include "SimFixture.h"
#include "app/art/BoardArt.h"
#include "app/sim/AutoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/LevelManager.h"
#include "game/flow/GamePlay.h"

#include <algorithm>
#include <string>

namespace bp::testing {
namespace {

using engine::Vector3;

bool Inside(const app::GroundArea& a, const Vector3& p) {
    return p.x >= a.MinX && p.x <= a.MaxX && p.z >= a.MinZ && p.z <= a.MaxZ;
}

TEST_F(SimTest, EveryShadowThePiecesThrowWhileTheLevelsPlayFallsOnTheLitGround) {
    const app::GroundArea area = app::LitGroundArea();
    const engine::LightSettings light;
    float highest = -1e9f;
    for (int level = 1; level <= LevelManager::LayoutCount; ++level) {
        Run("level " + std::to_string(level));
        app::AutoPlayer player;
        // Each level's first moves: arms out and back, blocks pushed, dropped and dispensed.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            player.Frame(frame / 60.0);
            runner.AdvanceFrames(1);
            engine::Scene& scene = runner.App().World().GetScene();
            for (const engine::MeshRenderer* r : engine::MeshRenderer::All(&scene)) {
                if (!r->IsVisible() || !r->Mesh || !r->CastShadows) continue;
                const engine::Bounds b = r->WorldBounds();
                highest = std::max(highest, b.Max().y);
                for (int i = 0; i < 8; ++i) {
                    const Vector3 corner{i & 1 ? b.Max().x : b.Min().x, i & 2 ? b.Max().y : b.Min().y,
                                         i & 4 ? b.Max().z : b.Min().z};
                    const Vector3 shadow = engine::ShadowOnPlane(light, corner, app::kGroundY);
                    ASSERT_TRUE(Inside(area, shadow))
                        << "level " << level << ", frame " << frame << ": " << r->GetGameObject()->Name
                        << " throws its shadow to (" << shadow.x << ", " << shadow.z
                        << "), off the lit ground";
                }
            }
        }
        EXPECT_GE(player.Taps(), 5) << "level " << level << " was not played";
    }
    // The tallest piece is what the lit ground is sized by: a bound far above it wastes pixels.
    EXPECT_LE(highest, app::kTallestPieceY);
    EXPECT_GT(highest, app::kTallestPieceY - 0.25f) << "the lit ground is sized for pieces taller than any";
}

TEST_F(SimTest, TheGroundIsDrawnOverItsLitAreaUnderTheBoardAndTakesItsShadows) {
    const app::GroundArea area = app::LitGroundArea();
    const engine::MeshRenderer* ground = GamePlay::Instance()->Ground.Get();
    ASSERT_TRUE(ground);
    EXPECT_FALSE(ground->CastShadows);
    EXPECT_TRUE(ground->ReceiveShadows);
    const engine::Bounds b = ground->WorldBounds();
    EXPECT_NEAR(b.Min().x, area.MinX, 1e-4f);
    EXPECT_NEAR(b.Max().x, area.MaxX, 1e-4f);
    EXPECT_NEAR(b.Min().z, area.MinZ, 1e-4f);
    EXPECT_NEAR(b.Max().z, area.MaxZ, 1e-4f);
    EXPECT_NEAR(b.Center.y, app::kGroundY, 1e-4f);
    // The floor's whole box lies on it, with room for the shadow's soft edge.
    EXPECT_LT(area.MinX, -0.5f);
    EXPECT_LT(area.MinZ, -0.5f);
    EXPECT_GT(area.MaxX, 6.5f);
    EXPECT_GT(area.MaxZ, 6.5f);
}

} // namespace
} // namespace bp::testing
