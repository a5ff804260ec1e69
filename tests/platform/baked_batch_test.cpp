// The GL renderer's bakes: copies of a mesh that hold still are drawn from one buffer of their
// vertices placed in the world, with the picture of their instanced draw; a copy that moves, a
// mesh whose vertices change and a mirrored copy are drawn right in the very frame, and the bakes
// kept never outnumber the batches drawn.
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/platform/RendererFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace bp::platform {
namespace {

class BakedBatchTest : public RendererFixture {
protected:
    // A copy of the shared cube, turned about y and tilted a little (its matrices hold no round
    // numbers, so the CPU's products and the GPU's can differ) and stretched unevenly (the normal
    // matrix is not the model's).
    Transform* Copy(const std::shared_ptr<Material>& material, Vector3 at, bool mirrored) {
        GameObject* obj = m_world->GetScene().CreateObject("copy");
        obj->GetTransform()->SetPosition(at);
        obj->GetTransform()->SetRotation(Quaternion::Euler(7, 31, 0));
        obj->GetTransform()->SetLocalScale({mirrored ? -1.3f : 1.3f, 0.6f, 0.9f});
        auto* r = obj->AddComponent<MeshRenderer>();
        r->Mesh = m_cube;
        r->SetSharedMaterials({material});
        return obj->GetTransform();
    }

    // How many pixels of two pictures differ, and by how many levels of 255 at most.
    struct Difference {
        int Pixels = 0, Largest = 0;
    };
    static Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        EXPECT_EQ(a.size(), b.size());
        Difference d;
        for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
            int largest = 0;
            for (size_t c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(a[i + c]) - int(b[i + c])));
            d.Pixels += largest > 0 ? 1 : 0;
            d.Largest = std::max(d.Largest, largest);
        }
        return d;
    }

    // Screen x = 100 + 20 x, screen y = 100 + 20 z.
    static std::pair<int, int> PixelOf(const Transform* t) {
        const Vector3 p = t->Position();
        return {int(std::lround(100 + 20 * p.x)), int(std::lround(100 + 20 * p.z))};
    }

    std::shared_ptr<Mesh> m_cube = MeshBuilder().Box({1, 1, 1}).Build("cube");
};

// The steps of a board: copies stand, are baked, one moves and stops, the mesh changes, a copy
// goes. After each, the long-lived renderer's picture is a fresh renderer's (which has baked
// nothing: it draws every batch instanced) to within the rounding of the CPU's products, and
// every copy shows its lit top where it stands now.
TEST_F(BakedBatchTest, StillCopiesDrawFromABakeAsTheirInstancesWouldAndAChangeShowsInItsFrame) {
    RUN_ON_A_DISPLAY();
    Box("ground", {0, -0.1f, 0}, {10, 0.2f, 10}, Material::Create(ShaderKind::Lit, Color(0.5f, 0.55f, 0.6f)));
    auto tile = Material::Create(ShaderKind::Lit, Color(0.9f, 0.5f, 0.2f));
    // Two batches: the plain copies and the mirrored ones, which wind the other way round.
    std::vector<Transform*> copies;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            copies.push_back(Copy(tile, {-3.f + 3.f * float(col), 0.5f, -3.f + 3.f * float(row)}, row == 1));
    Transform* moving = copies[0];
    Transform* mirrored = copies[4];
    const Vector3 from = moving->Position(), to = {-1.5f, 0.5f, 4.2f};

    struct Step {
        const char* what;
        std::function<void()> change;
        int frames;     // drawn after the change
        int bakedDraws; // of the last of them
    };
    const Step steps[] = {
        {"the first frame", [] {}, 1, 0},
        {"the copies have held still for a couple of frames", [] {}, gl::BakedBatches::kStillFrames, 2},
        {"a plain copy moves: its batch is drawn instanced at once", [&] { moving->SetPosition(to); }, 1, 1},
        {"it stands still again", [] {}, gl::BakedBatches::kStillFrames, 2},
        {"the shared mesh grows: no batch is drawn from its old vertices",
         [&] {
             std::vector<Vector3> grown = m_cube->Positions();
             for (Vector3& p : grown)
                 p = {p.x * 1.4f, p.y, p.z * 1.4f};
             m_cube->SetPositions(grown);
         },
         1, 0},
        {"the grown copies are baked", [] {}, gl::BakedBatches::kStillFrames, 2},
        {"a mirrored copy goes", [&] { mirrored->GetGameObject()->SetActive(false); }, 1, 1},
    };
    int bakes = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int i = 0; i < step.frames; ++i) {
            Draw();
            bakes += m_renderer.Stats().Bakes;
        }
        EXPECT_EQ(m_renderer.Stats().BakedDraws, step.bakedDraws);
        // Measured on llvmpipe: the bakes give these copies' picture to the byte. The bound leaves
        // room for a driver whose matrix products round otherwise: a seam pixel or two a copy.
        const Difference d = Compare(m_pixels, DrawnAfresh());
        EXPECT_LE(d.Pixels, 16) << "largest difference " << d.Largest;
        for (size_t i = 0; i < copies.size(); ++i) {
            if (!copies[i]->GetGameObject()->ActiveSelf()) continue;
            const auto [x, y] = PixelOf(copies[i]);
            // Lit orange; not the blue-grey ground, not a dark underside (a mirrored copy turned
            // inside out shows its inner bottom face).
            EXPECT_GT(At(x, y).r, 0.7f) << "copy " << i;
            EXPECT_LT(At(x, y).b, 0.4f) << "copy " << i;
        }
    }
    EXPECT_EQ(bakes, 5) << "two at first, one after the move, two after the mesh grew";
    // The moved copy left nothing of itself behind.
    const auto [x, y] = std::pair{int(std::lround(100 + 20 * from.x)), int(std::lround(100 + 20 * from.z))};
    EXPECT_GT(At(x, y).b, 0.45f) << "the ground where the moved copy stood";
}

// The bakes are kept for the batches drawn in the last frame only: materials and meshes made and
// dropped frame after frame (a skin chosen again and again) leave none behind.
TEST_F(BakedBatchTest, BakesOfBatchesNoLongerDrawnAreFreed) {
    RUN_ON_A_DISPLAY();
    std::vector<MeshRenderer*> renderers(4);
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i] =
            Copy(Material::Create(ShaderKind::Lit, Color::White()), {-3.f + 2.f * float(i), 0.5f, 0}, false)
                ->GetGameObject()
                ->GetComponent<MeshRenderer>();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // A new material for all, and a new mesh for every second round.
        auto material = Material::Create(ShaderKind::Lit, Color(0.2f * float(round), 0.5f, 0.5f));
        if (round % 2) m_cube = MeshBuilder().Box({1, 1, 1}).Build("cube");
        for (MeshRenderer* r : renderers) {
            r->SetSharedMaterials({material});
            r->Mesh = m_cube;
        }
        int bakes = 0;
        for (int i = 0; i <= gl::BakedBatches::kStillFrames; ++i) {
            Draw();
            bakes += m_renderer.Stats().Bakes;
        }
        EXPECT_EQ(bakes, 1);
        EXPECT_EQ(m_renderer.Stats().BakedDraws, 1);
        EXPECT_EQ(m_renderer.BakeCount(), 1u);
    }
}

} // namespace
} // namespace bp::platform
