// The board's models and palette: sound meshes whose sizes agree with where the game puts blocks,
// material slots as the templates expect, a seamless scrolling belt texture, and pieces that a
// colour-blind player tells apart by brightness.
#include "app/art/BoardArt.h"
#include "app/art/UiArt.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace bp::app {
namespace {

using engine::Color;

TEST(BoardArtTest, MeshesAreWellFormedAndShared) {
    struct Case {
        const char* Name;
        std::shared_ptr<engine::Mesh> Mesh;
        int SubMeshes;
    };
    const std::vector<Case> cases = {
        {"block", BlockMesh(), 1},
        {"hole 1", HoleMesh(1), 2},
        {"hole 2", HoleMesh(2), 2},
        {"floor", FloorTileMesh(), 1},
        {"belt", BeltMesh(), 2},
        {"base", ButtonBaseMesh(ButtonShape::Single), 1},
        {"base 2x1", ButtonBaseMesh(ButtonShape::DoubleX), 1},
        {"base 1x2", ButtonBaseMesh(ButtonShape::DoubleZ), 1},
        {"cap", ButtonCapMesh(ButtonShape::Single), 1},
        {"cap 2x1", ButtonCapMesh(ButtonShape::DoubleX), 1},
        {"arm", PusherArmMesh(false), 1},
        {"arm 2", PusherArmMesh(true), 1},
        {"extender", ArmExtenderMesh(), 1},
        {"sweep", HighlightSweepMesh(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Mesh);
        std::string why;
        EXPECT_TRUE(c.Mesh->IsValid(&why)) << why;
        EXPECT_EQ(c.Mesh->SubMeshCount(), c.SubMeshes);
        for (int s = 0; s < c.Mesh->SubMeshCount(); ++s)
            EXPECT_FALSE(c.Mesh->Indices(s).empty()) << "sub-mesh " << s;
        EXPECT_EQ(c.Mesh->Normals().size(), c.Mesh->VertexCount());
    }
    EXPECT_EQ(BlockMesh(), BlockMesh());
    EXPECT_EQ(BeltStripesMaterial(), BeltStripesMaterial());
    // Each button copy gets its own cap material, so greying one leaves the others alone.
    EXPECT_NE(NewButtonCapMaterial(false), NewButtonCapMaterial(false));
    EXPECT_EQ(GroundMaterial()->RenderQueue(), 2020);
}

TEST(BoardArtTest, SizesAgreeWithWhereBlocksRest) {
    // A block (on the block layer, y = 1) stands on the floor's top.
    auto block = BlockMesh()->GetBounds();
    EXPECT_NEAR(block.Min().y, -0.5f, 1e-3f);
    EXPECT_NEAR(block.Size().y, kBlockHeight, 1e-3f);
    EXPECT_LT(block.Size().x, 0.9f); // fits through a hole's opening
    // Holes (y = 0): in a one-block hole the block's origin rests at 0.36, its foot 0.5 below
    // that; in a two-block hole the first block rests at 0, on the pit's bottom.
    auto pitFloor = [](const engine::Mesh& m) {
        float lowest = 1e9f;
        for (uint32_t i : m.Indices(0))
            lowest = std::min(lowest, m.Positions()[i].y);
        return lowest;
    };
    EXPECT_NEAR(pitFloor(*HoleMesh(1)), 0.36f - 0.5f, 1e-3f);
    EXPECT_NEAR(pitFloor(*HoleMesh(2)), -0.5f, 1e-3f);
    EXPECT_NEAR(FloorTileMesh()->GetBounds().Max().y, 0.5f, 1e-3f);
    EXPECT_LT(FloorTileMesh()->GetBounds().Size().x, 1.0f); // a gap between tiles
    // A cap at rest sticks out of its housing and, pressed down 0.15, still shows.
    float baseTop = ButtonBaseMesh(ButtonShape::Single)->GetBounds().Max().y;
    float capBottom = kCapRestY + ButtonCapMesh(ButtonShape::Single)->GetBounds().Min().y;
    float capTop = kCapRestY + ButtonCapMesh(ButtonShape::Single)->GetBounds().Max().y;
    EXPECT_GT(capTop - 0.15f, baseTop);
    EXPECT_LT(capBottom, baseTop);
    // An arm resting at the housing's edge keeps its rods inside the housing: none is longer than
    // the housing is wide, so nothing pokes out of the far side.
    float width = ButtonBaseMesh(ButtonShape::Single)->GetBounds().Size().x;
    EXPECT_LT(ArmExtenderMesh()->GetBounds().Size().z, width);
    EXPECT_LT(PusherArmMesh(false)->GetBounds().Size().z, width);
}

TEST(BoardArtTest, BeltArrowsScrollWithoutASeam) {
    auto texture = BeltStripesMaterial()->MainTexture;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Wrap, engine::TextureWrap::Repeat);
    const int w = texture->Width(), h = texture->Height();
    auto diff = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    // Across the wrap (top row to bottom row) the picture changes no more than between any two
    // neighbouring rows.
    float largest = 0, wrap = 0;
    for (int x = 0; x < w; ++x) {
        wrap = std::max(wrap, diff(texture->GetPixel(x, h - 1), texture->GetPixel(x, 0)));
        for (int y = 1; y < h; ++y)
            largest = std::max(largest, diff(texture->GetPixel(x, y), texture->GetPixel(x, y - 1)));
    }
    EXPECT_GT(largest, 0.3f) << "no arrows to see";
    EXPECT_LE(wrap, largest);
    // The arrows point along +v, the way the belt carries blocks: along the middle column the
    // stripes come a little later in v than at the sides (their tips lead). Positions compare as
    // phases of the stripes' period, half a texture.
    auto phase = [&](int x) {
        const Color light = BoardPalette().BeltStripeA, dark = BoardPalette().BeltStripeB;
        double sx = 0, sy = 0;
        for (int y = 0; y < h; ++y) {
            double weight = diff(texture->GetPixel(x, y), dark) / diff(light, dark);
            double angle = 2 * M_PI * 2 * (y + 0.5) / h;
            sx += weight * std::cos(angle), sy += weight * std::sin(angle);
        }
        return std::atan2(sy, sx);
    };
    double lead = std::remainder(phase(w / 2) - phase(1), 2 * M_PI);
    EXPECT_GT(lead, 0.3) << "the arrows point against the belt's motion";
    EXPECT_LT(lead, M_PI * 0.8) << "arrow arms so steep the direction cannot be seen";
}

TEST(BoardArtTest, PiecesDifferInBrightnessNotOnlyHue) {
    const Palette& p = BoardPalette();
    struct Pair {
        const char* Name;
        Color A, B;
        float AtLeast;
    };
    // Pieces that lie side by side on the floor stand out from it and from each other by
    // brightness alone; the caps stand out from their housing.
    const std::vector<Pair> pairs = {
        {"hole / floor", p.HolePit, p.Floor, 6.0f},
        {"block / floor", p.Block, p.Floor, 1.6f},
        {"block / hole", p.Block, p.HolePit, 3.0f},
        {"base / floor", p.ButtonBase, p.Floor, 3.0f},
        {"base / block", p.ButtonBase, p.Block, 1.8f},
        {"cap / base", p.PusherCap, p.ButtonBase, 3.0f},
        {"dispenser cap / base", p.DispenserCap, p.ButtonBase, 3.0f},
        {"belt / floor", p.BeltFrame, p.Floor, 2.0f},
        {"belt / hole", p.BeltFrame, p.HolePit, 1.8f},
        {"counter / dispenser cap", p.CounterText, p.DispenserCap, 4.5f},
        {"floor / ground", p.Floor, p.Ground, 1.3f},
    };
    for (const Pair& pair : pairs)
        EXPECT_GE(ContrastRatio(pair.A, pair.B), pair.AtLeast)
            << pair.Name << ": " << ContrastRatio(pair.A, pair.B);
}

} // namespace
} // namespace bp::app
