#include "app/art/BoardArt.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureMaker.h"
#include "rules/Board.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bp::app {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::ShaderKind;
using engine::Texture;
using engine::Vector2;
using engine::Vector3;
using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<Material>;

// Designated initialisers must follow the order in which Palette declares its fields, so a new
// colour goes in at the matching place. The returned reference stays valid for the rest of the
// run.
const Palette& BoardPalette() {
    static const Palette p{
        .Background = Color::Hex(0xCFE4EF),
        .Ground = Color::Hex(0xB3D1E2),
        .Floor = Color::Hex(0xF5F2EA),
        .Block = Color::Hex(0xFF9A4F),
        .HolePit = Color::Hex(0x34425A),
        .HoleRim = Color::Hex(0x56647C),
        .BeltFrame = Color::Hex(0x6F7D8F),
        .BeltStripeA = Color::Hex(0xD4DCE4),
        .BeltStripeB = Color::Hex(0x8A98A8),
        .ButtonBase = Color::Hex(0x3E6D9C),
        .PusherCap = Color::Hex(0xFFD84A),
        .DispenserCap = Color::Hex(0x7EDBA8),
        .Arm = Color::Hex(0x243447), // dark against the light floor: the push direction reads at a glance
        .Extender = Color::Hex(0x97A3B2),
        .CounterText = Color::Hex(0x1E2A36),
        .Spark = Color::Hex(0xFFF1C2),
        .ConfettiA = Color::Hex(0xFF6F91),
        .ConfettiB = Color::Hex(0x6FC3FF),
        .PushMark = Color::Hex(0x243447),
        .DispenseArrow = Color::Hex(0xE0641E),
        .PipEmpty = Color::Hex(0x9FD3FF),
        .PipFull = Color::Hex(0xFF9A4F),
    };
    return p;
}

namespace {

constexpr float kFloorTop = 0.5f; // local y of the floor's top on objects at world y = 0
// Tiles are 0.98 wide on cells of 1, which leaves a gap of 0.02 between neighbours.
constexpr float kTileHalf = 0.49f;

// Cheap ambient occlusion baked into vertex colours: the renderer multiplies them in, so creases,
// the feet of objects and the depths of a pit read darker without any screen-space pass.
void Shade(Mesh& mesh, const std::function<float(const Vector3& p, const Vector3& n)>& shade) {
    const auto& pos = mesh.Positions();
    const auto& nrm = mesh.Normals();
    std::vector<Color> colors(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        // A vertex without a normal is treated as facing up. The clamp lets the shade functions
        // return values outside 0 to 1, and each vertex gets exactly one grey, in the order of the
        // positions.
        float s = std::clamp(shade(pos[i], i < nrm.size() ? nrm[i] : Vector3::Up()), 0.f, 1.f);
        colors[i] = Color(s, s, s, 1);
    }
    mesh.SetColors(std::move(colors));
}

// Smoothstep: 0 up to edge0, 1 from edge1 on, with a soft start and end between them. At a quarter
// of the way it gives 0.0625 * 2.5, about 0.16. The edges must differ, since their difference is
// the divisor.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

MeshPtr MakeBlock() {
    MeshPtr m = MeshBuilder()
                    .RoundedBox({0.86f, kBlockHeight, 0.86f}, 0.08f, 4,
                                MeshBuilder::Place({0, -0.5f + kBlockHeight / 2, 0}))
                    .Build("block");
    // Darker towards the foot, a touch darker on faces turned down.
    Shade(*m, [](const Vector3& p, const Vector3& n) {
        // The foot at -0.5 gets 0.72 and the top at -0.16 gets 1. The underside is multiplied by
        // 0.8 as well, so it ends near 0.58.
        float up = Smooth(-0.5f, -0.5f + kBlockHeight, p.y);
        return (0.72f + 0.28f * up) * (n.y < -0.5f ? 0.8f : 1.f);
    });
    return m;
}

// Four corners in order round a flat face, turned to face `normal`.
void Face(MeshBuilder& b, const Vector3 (&p)[4], const Vector3& normal) {
    // Each face adds its own four vertices, so neighbouring faces share none and the edges between
    // them stay sharp. The texture coordinates are the position seen from above.
    uint32_t i[4];
    for (int k = 0; k < 4; ++k)
        i[k] = b.AddVertex(p[k], normal, {p[k].x + 0.5f, p[k].z + 0.5f});
    // Callers may list the corners in either direction. The cross product of the first two edges
    // shows which way they go round; if it points against the normal, both triangles are wound the
    // other way. The floor tile's top face, for example, gives a product pointing down and takes
    // the second branch.
    bool along = Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), normal) >= 0;
    if (along) {
        b.AddTriangle(i[0], i[1], i[2]);
        b.AddTriangle(i[0], i[2], i[3]);
    } else {
        b.AddTriangle(i[0], i[2], i[1]);
        b.AddTriangle(i[0], i[3], i[2]);
    }
}

MeshPtr MakeFloorTile() {
    // A top face, a narrow bevel that catches the light, and the sides: 18 triangles, since the
    // board lays 49 of them and a software rasteriser pays for every vertex.
    const float h = kTileHalf, t = kFloorTop, bevel = 0.045f, bottom = -0.5f, in = h - bevel;
    MeshBuilder b;
    Face(b, {{-in, t, -in}, {in, t, -in}, {in, t, in}, {-in, t, in}}, {0, 1, 0});
    const float d = 0.7071f;
    Face(b, {{in, t, -in}, {in, t, in}, {h, t - bevel, h}, {h, t - bevel, -h}}, {d, d, 0});
    Face(b, {{-in, t, in}, {-in, t, -in}, {-h, t - bevel, -h}, {-h, t - bevel, h}}, {-d, d, 0});
    Face(b, {{in, t, in}, {-in, t, in}, {-h, t - bevel, h}, {h, t - bevel, h}}, {0, d, d});
    Face(b, {{-in, t, -in}, {in, t, -in}, {h, t - bevel, -h}, {-h, t - bevel, -h}}, {0, d, -d});
    Face(b, {{h, t - bevel, -h}, {h, t - bevel, h}, {h, bottom, h}, {h, bottom, -h}}, {1, 0, 0});
    Face(b, {{-h, t - bevel, h}, {-h, t - bevel, -h}, {-h, bottom, -h}, {-h, bottom, h}}, {-1, 0, 0});
    Face(b, {{h, t - bevel, h}, {-h, t - bevel, h}, {-h, bottom, h}, {h, bottom, h}}, {0, 0, 1});
    Face(b, {{-h, t - bevel, -h}, {h, t - bevel, -h}, {h, bottom, -h}, {-h, bottom, -h}}, {0, 0, -1});
    MeshPtr m = b.Build("floor tile");
    // The normal tells the three kinds of face apart: the top has y = 1, the bevels 0.7071 and the
    // sides 0. Side vertices exist only at the bottom and just under the bevel, so a side runs
    // from 0.7 to about 0.94.
    Shade(*m, [](const Vector3& p, const Vector3& n) {
        if (n.y > 0.99f) return 1.f;
        if (n.y > 0.5f) return 0.97f;
        return 0.7f + 0.25f * Smooth(0.0f, kFloorTop, p.y);
    });
    return m;
}

// Any capacity of 2 or more gives the deep pit. The pit floor lies at y = 0.5 - 0.64 = -0.14 for
// one block and at -0.5 for two.
MeshPtr MakeHole(int capacity) {
    // Depth below the floor's top to the pit floor, where the lowest block's foot rests.
    const float depth = capacity >= 2 ? 1.0f : 0.64f;
    const float opening = 0.9f;
    MeshBuilder b;
    b.SetSubMesh(0).Box({opening, depth, opening}, MeshBuilder::Place({0, kFloorTop - depth / 2, 0}),
                        MeshBuilder::AllFaces & ~MeshBuilder::Top, true);
    // The rim: a frame at floor level between the opening and the tile's edge, and the tile's
    // outer sides (seen through the gaps between tiles).
    b.SetSubMesh(1);
    // The frame is w = 0.49 - 0.45 = 0.04 wide and centred 0.47 from the middle. The two bars
    // along x run the full 0.98 while the two along z are only as long as the opening, so they
    // meet at the corners without overlapping.
    const float w = kTileHalf - opening / 2, mid = opening / 2 + w / 2, h = 0.05f;
    b.Box({2 * kTileHalf, h, w}, MeshBuilder::Place({0, kFloorTop - h / 2, mid}));
    b.Box({2 * kTileHalf, h, w}, MeshBuilder::Place({0, kFloorTop - h / 2, -mid}));
    b.Box({w, h, opening}, MeshBuilder::Place({mid, kFloorTop - h / 2, 0}));
    b.Box({w, h, opening}, MeshBuilder::Place({-mid, kFloorTop - h / 2, 0}));
    // Only the four sides are built: a top face here would close the opening.
    b.Box({2 * kTileHalf, 1.0f, 2 * kTileHalf}, {},
          MeshBuilder::Left | MeshBuilder::Right | MeshBuilder::Front | MeshBuilder::Back);
    MeshPtr m = b.Build(capacity >= 2 ? "hole 2" : "hole 1");
    Shade(*m, [depth, opening](const Vector3& p, const Vector3&) {
        // The pit walls stand exactly at 0.45, so the small tolerance keeps them in the pit branch
        // despite rounding. Both branches give 1 at floor level, so no step in brightness shows at
        // the edge; the pit floor gets 0.45.
        if (std::abs(p.x) > opening / 2 + 1e-3f || std::abs(p.z) > opening / 2 + 1e-3f)
            return 0.8f + 0.2f * Smooth(0.2f, kFloorTop, p.y);
        // Inside the pit: light falls off with depth.
        float d = std::clamp((kFloorTop - p.y) / depth, 0.f, 1.f);
        return 1.0f - 0.55f * d;
    });
    return m;
}

MeshPtr MakeBelt() {
    MeshBuilder b;
    b.SetSubMesh(0);
    // Side rails and a low bed; the band lies between the rails.
    const float railW = 0.09f, bandW = 2 * kTileHalf - 2 * railW;
    b.RoundedBox({railW, 0.08f, 1.0f}, 0.03f, 2,
                 MeshBuilder::Place({kTileHalf - railW / 2, kFloorTop + 0.01f, 0}));
    b.RoundedBox({railW, 0.08f, 1.0f}, 0.03f, 2,
                 MeshBuilder::Place({-kTileHalf + railW / 2, kFloorTop + 0.01f, 0}));
    b.Box({2 * kTileHalf, 1.0f, 1.0f}, MeshBuilder::Place({0, 0, 0}),
          MeshBuilder::Left | MeshBuilder::Right | MeshBuilder::Bottom);
    // The band lies at 0.505, a little above floor level but below the rails' top at 0.55. It is a
    // separate sub-mesh so that it can have its own scrolling material.
    b.SetSubMesh(1).Plane({bandW, 1.0f}, 1, 1, MeshBuilder::Place({0, kFloorTop + 0.005f, 0}));
    MeshPtr m = b.Build("belt");
    Shade(*m, [](const Vector3& p, const Vector3&) {
        return 0.7f + 0.3f * Smooth(0.2f, kFloorTop + 0.05f, p.y);
    });
    return m;
}

// The second cell adds 1 to the long side only: a base 0.92 across becomes 1.92 by 0.92.
Vector3 ShapeSize(ButtonShape shape, float across, float height) {
    switch (shape) {
    case ButtonShape::DoubleX:
        return {1.0f + across, height, across};
    case ButtonShape::DoubleZ:
        return {across, height, 1.0f + across};
    default:
        return {across, height, across};
    }
}

// The pivot stays on the first cell, so the middle of a two-cell shape is half a cell away. With
// ShapeSize's 1.92 this makes the housing span -0.46 to 1.46, the same 0.04 margin at both ends.
Vector3 ShapeCentre(ButtonShape shape, float y) {
    switch (shape) {
    case ButtonShape::DoubleX:
        return {0.5f, y, 0};
    case ButtonShape::DoubleZ:
        return {0, y, 0.5f};
    default:
        return {0, y, 0};
    }
}

const char* ShapeName(ButtonShape shape) {
    switch (shape) {
    case ButtonShape::DoubleX:
        return " 2x1";
    case ButtonShape::DoubleZ:
        return " 1x2";
    default:
        return "";
    }
}

MeshPtr MakeButtonBase(ButtonShape shape) {
    const float height = 0.42f;
    MeshPtr m = MeshBuilder()
                    .RoundedBox(ShapeSize(shape, 0.92f, height), 0.14f, 4,
                                MeshBuilder::Place(ShapeCentre(shape, -0.5f + height / 2)))
                    .Build(std::string("button base") + ShapeName(shape));
    Shade(*m, [](const Vector3& p, const Vector3&) { return 0.7f + 0.3f * Smooth(-0.5f, -0.1f, p.y); });
    return m;
}

MeshPtr MakeButtonCap(ButtonShape shape) {
    // Since y cancels kCapRestY, a cap at rest is centred on the body's origin and spans -0.12 to
    // 0.12. Its foot is then 0.04 below the housing's top at -0.08, so no gap shows. With the
    // pivot pressed to -0.6 the top is at -0.03, still just above the housing.
    const float r = 0.31f, h = 0.24f, y = -kCapRestY;
    MeshBuilder b;
    // A round cap (a stadium on two cells): buttons read as round against the square blocks.
    auto disc = [&](Vector3 c) { b.Frustum(r, r - 0.03f, h, 32, true, MeshBuilder::Place(c)); };
    if (shape == ButtonShape::Single) {
        disc({0, y, 0});
    } else {
        Vector3 far = shape == ButtonShape::DoubleX ? Vector3{1, y, 0} : Vector3{0, y, 1};
        disc({0, y, 0});
        disc(far);
        // The box joins the two disc centres, 1.0 apart. The discs taper from 0.62 to 0.56 across,
        // and the straight box takes the mean, 0.59.
        Vector3 size =
            shape == ButtonShape::DoubleX ? Vector3{1.0f, h, 2 * r - 0.03f} : Vector3{2 * r - 0.03f, h, 1.0f};
        b.Box(size, MeshBuilder::Place(ShapeCentre(shape, y)));
    }
    MeshPtr m = b.Build(std::string("cap") + ShapeName(shape));
    Shade(*m, [y, h](const Vector3& p, const Vector3& n) {
        return (0.8f + 0.2f * Smooth(y - h / 2, y + h / 2, p.y)) * (n.y > 0.5f ? 1.f : 0.92f);
    });
    return m;
}

MeshPtr MakeArm(bool wide) {
    MeshBuilder b;
    b.RoundedBox({wide ? 1.7f : 0.7f, 0.22f, 0.1f}, 0.04f, 2);
    // The plate is 0.1 thick and centred on z = 0, so its back is at -0.05. The rod starts exactly
    // there and ends at -0.6.
    b.Box({0.1f, 0.08f, 0.55f}, MeshBuilder::Place({0, 0, -0.275f - 0.05f}));
    return b.Build(wide ? "arm 2" : "arm");
}

MeshPtr MakeExtender() {
    // Behind the plate, inside the housing at rest; when the plate shoots it lags behind and
    // bridges the gap to the housing.
    return MeshBuilder().Box({0.13f, 0.11f, 0.8f}, MeshBuilder::Place({0, 0, -0.4f})).Build("extender");
}

// Arrows pointing along +v, two per texture length, antialiased by supersampling.
std::shared_ptr<Texture> MakeBeltTexture() {
    const Palette& pal = BoardPalette();
    const int w = 64, h = 128, ss = 4;
    auto t = std::make_shared<Texture>(w, h);
    t->Name = "belt arrows";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float cover = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    float u = (float(x) + (float(sx) + 0.5f) / ss) / float(w);
                    float v = (float(y) + (float(sy) + 0.5f) / ss) / float(h);
                    // Along the middle s is 2v, so stripes start at v = 0 and 0.5. At the sides
                    // 0.325 is added, so the same stripe starts about 0.16 lower in v, which makes
                    // the point. Over the full height s grows by exactly 2; a factor that is not
                    // whole would leave a seam where the texture repeats.
                    float s = v * 2.f + std::abs(u - 0.5f) * 0.65f; // the sides trail: the tips lead
                    // A stripe fills 40% of each period. With 16 samples per pixel, an edge pixel
                    // that has 8 hits becomes an even mix of the two colours.
                    if (s - std::floor(s) < 0.4f) cover += 1;
                }
            cover /= float(ss * ss);
            t->SetPixel(x, y, Color::Lerp(pal.BeltStripeB, pal.BeltStripeA, cover));
        }
    t->Wrap = engine::TextureWrap::Repeat;
    return t;
}

// A band that is bright in the middle and fades to nothing at both sides (u), for additive light.
std::shared_ptr<Texture> MakeSweepTexture() {
    const int w = 64, h = 4;
    auto t = std::make_shared<Texture>(w, h);
    t->Name = "sweep";
    for (int x = 0; x < w; ++x) {
        float u = (float(x) + 0.5f) / float(w);
        // Squared sine: 0.5 at a quarter of the width, 1 in the middle and nearly 0 in the first
        // and last column. Clamp wrapping then repeats only those dark columns beyond the edge.
        float a = std::pow(std::sin(u * engine::math::Pi), 2.f);
        for (int y = 0; y < h; ++y)
            t->SetPixel(x, y, Color(a, a, a, a));
    }
    t->Wrap = engine::TextureWrap::Clamp;
    return t;
}

} // namespace

MeshPtr BlockMesh() {
    static const MeshPtr m = MakeBlock();
    return m;
}

MeshPtr HoleMesh(int capacity) {
    // The first call builds both meshes, whichever capacity is asked for. A capacity below 1 also
    // gets the one-block hole.
    static const MeshPtr one = MakeHole(1), two = MakeHole(2);
    return capacity >= 2 ? two : one;
}

MeshPtr FloorTileMesh() {
    static const MeshPtr m = MakeFloorTile();
    return m;
}

MeshPtr BeltMesh() {
    static const MeshPtr m = MakeBelt();
    return m;
}

MeshPtr ButtonBaseMesh(ButtonShape shape) {
    // The entries must stay in the order of the ButtonShape values, because the shape is the
    // index. A new shape needs its entry here and in ButtonCapMesh, or the lookup reads past the
    // end.
    static const MeshPtr m[3] = {MakeButtonBase(ButtonShape::Single), MakeButtonBase(ButtonShape::DoubleX),
                                 MakeButtonBase(ButtonShape::DoubleZ)};
    return m[static_cast<int>(shape)];
}

MeshPtr ButtonCapMesh(ButtonShape shape) {
    static const MeshPtr m[3] = {MakeButtonCap(ButtonShape::Single), MakeButtonCap(ButtonShape::DoubleX),
                                 MakeButtonCap(ButtonShape::DoubleZ)};
    return m[static_cast<int>(shape)];
}

MeshPtr PusherArmMesh(bool wide) {
    static const MeshPtr narrow = MakeArm(false), broad = MakeArm(true);
    return wide ? broad : narrow;
}

namespace {
// A flat V on the xz plane, its tip at +z.
void AddChevron(MeshBuilder& b, float scale, float z) {
    const float half = 0.065f * scale, off = half * 0.7071f, thick = 0.04f * scale;
    b.Box({thick, 0.012f, 2 * half}, MeshBuilder::Place({-off, 0, z + 0.05f * scale - off}, {0, 45, 0}));
    b.Box({thick, 0.012f, 2 * half}, MeshBuilder::Place({off, 0, z + 0.05f * scale - off}, {0, -45, 0}));
}

MeshPtr Chevron(float scale, float z, const char* name) {
    MeshBuilder b;
    AddChevron(b, scale, z);
    return b.Build(name);
}

// A chevron head on a stem `stem` long and wide, the stem's middle at `stemZ`.
MeshPtr Arrow(float scale, Vector2 stem, float stemZ, const char* name) {
    MeshBuilder b;
    AddChevron(b, scale, 0.0f);
    b.Box({stem.x, 0.012f, stem.y}, MeshBuilder::Place({0, 0, stemZ}));
    return b.Build(name);
}
} // namespace

MeshPtr ChevronMesh() {
    static const MeshPtr m = Chevron(1.5f, -0.04f, "chevron");
    return m;
}

MeshPtr SmallChevronMesh() {
    static const MeshPtr m = Chevron(1.0f, -0.03f, "small chevron");
    return m;
}

MeshPtr LaneChevronMesh() {
    static const MeshPtr m = Chevron(0.7f, 0.0f, "lane chevron");
    return m;
}

MeshPtr LaneArrowMesh() {
    static const MeshPtr m = Arrow(0.7f, {0.035f, 0.05f}, -0.03f, "lane arrow");
    return m;
}

MeshPtr DispenseArrowMesh() {
    static const MeshPtr m = Arrow(1.6f, {0.07f, 0.2f}, -0.06f, "dispense arrow");
    return m;
}

MeshPtr PipMesh() {
    static const MeshPtr m = MeshBuilder().Cylinder(0.075f, 0.02f, 20).Build("pip");
    return m;
}

MeshPtr ArmExtenderMesh() {
    static const MeshPtr m = MakeExtender();
    return m;
}

MeshPtr HighlightSweepMesh() {
    static const MeshPtr m = MeshBuilder().Plane({0.4f, 1.0f}).Build("sweep");
    return m;
}

GroundArea LitGroundArea() {
    // The floor's box from the ground up to the tallest piece, and where the light carries its
    // top corners down onto the ground; a quarter cell more on every side for the shadow's soft
    // edge.
    constexpr float lo = -0.5f, hi = float(rules::Board::kFloorSize) - 0.5f, margin = 0.25f;
    GroundArea a{lo, hi, lo, hi};
    for (float x : {lo, hi})
        for (float z : {lo, hi}) {
            const Vector3 p =
                engine::ShadowOnPlane(engine::LightSettings{}, {x, kTallestPieceY, z}, kGroundY);
            a.MinX = std::min(a.MinX, p.x), a.MaxX = std::max(a.MaxX, p.x);
            a.MinZ = std::min(a.MinZ, p.z), a.MaxZ = std::max(a.MaxZ, p.z);
        }
    return {a.MinX - margin, a.MaxX + margin, a.MinZ - margin, a.MaxZ + margin};
}

MeshPtr GroundMesh() {
    static const MeshPtr m = [] {
        const GroundArea a = LitGroundArea();
        return MeshBuilder().Plane({a.MaxX - a.MinX, a.MaxZ - a.MinZ}).Build("ground");
    }();
    return m;
}

Color GroundClearColor() {
    return engine::LitColor(engine::LightSettings{}, BoardPalette().Ground, {0, 1, 0});
}

namespace {
MaterialPtr Lit(const Color& c, const char* name) {
    return Material::Create(ShaderKind::Lit, c, name);
}
} // namespace

MaterialPtr MarkMaterial() {
    // Unlit, like the other marks and pips, so the colour does not change with the light falling
    // on the board.
    static const MaterialPtr m = Material::Create(ShaderKind::Unlit, BoardPalette().PushMark, "push mark");
    return m;
}

MaterialPtr DispenseArrowMaterial() {
    static const MaterialPtr m =
        Material::Create(ShaderKind::Unlit, BoardPalette().DispenseArrow, "dispense arrow");
    return m;
}

MaterialPtr PipEmptyMaterial() {
    static const MaterialPtr m = Material::Create(ShaderKind::Unlit, BoardPalette().PipEmpty, "pip empty");
    return m;
}

MaterialPtr PipFullMaterial() {
    static const MaterialPtr m = Material::Create(ShaderKind::Unlit, BoardPalette().PipFull, "pip full");
    return m;
}

MaterialPtr BlockMaterial() {
    static const MaterialPtr m = Lit(BoardPalette().Block, "block");
    return m;
}

MaterialPtr HolePitMaterial() {
    static const MaterialPtr m = Lit(BoardPalette().HolePit, "pit");
    return m;
}

MaterialPtr HoleRimMaterial() {
    static const MaterialPtr m = Lit(BoardPalette().HoleRim, "pit rim");
    return m;
}

MaterialPtr FloorMaterial() {
    static const MaterialPtr m = Lit(BoardPalette().Floor, "floor");
    return m;
}

MaterialPtr BeltFrameMaterial() {
    static const MaterialPtr m = Lit(BoardPalette().BeltFrame, "belt frame");
    return m;
}

MaterialPtr BeltStripesMaterial() {
    static const MaterialPtr m = [] {
        // The two stripe colours are already in the texture, so the material itself is white and
        // adds no tint of its own.
        MaterialPtr s = Lit(Color::White(), "belt stripes");
        s->MainTexture = MakeBeltTexture();
        return s;
    }();
    return m;
}

MaterialPtr ButtonBaseMaterial() {
    static const MaterialPtr m = Lit(BoardPalette().ButtonBase, "button base");
    return m;
}

MaterialPtr PusherArmMaterial() {
    static const MaterialPtr m = Lit(BoardPalette().Arm, "arm");
    return m;
}

MaterialPtr ArmExtenderMaterial() {
    static const MaterialPtr m = Lit(BoardPalette().Extender, "extender");
    return m;
}

MaterialPtr HighlightSweepMaterial() {
    static const MaterialPtr m = [] {
        MaterialPtr s = Material::Create(ShaderKind::Additive, Color(1, 1, 1, 0.7f), "sweep");
        s->MainTexture = MakeSweepTexture();
        return s;
    }();
    return m;
}

MaterialPtr GroundMaterial() {
    static const MaterialPtr m = [] {
        MaterialPtr g = Lit(BoardPalette().Ground, "ground");
        g->Specular = 0; // so that it meets the clear colour around it without a seam
        g->SetRenderQueue(2020);
        return g;
    }();
    return m;
}

MaterialPtr SparkMaterial() {
    static const MaterialPtr m = [] {
        MaterialPtr s = Material::Create(ShaderKind::Additive, Color::White(), "spark");
        // The gradient ends in black as well as in zero alpha. Black adds nothing in additive
        // drawing, so the square around the dot stays invisible.
        s->MainTexture = engine::TextureMaker::RadialGradient(64, Color(1, 1, 1, 1), Color(0, 0, 0, 0), 1.6f);
        return s;
    }();
    return m;
}

MaterialPtr ConfettiMaterial() {
    static const MaterialPtr m = Material::Create(ShaderKind::Unlit, Color::White(), "confetti");
    return m;
}

MaterialPtr TrailMaterial() {
    static const MaterialPtr m = Material::Create(ShaderKind::Transparent, Color(1, 1, 1, 0.35f), "trail");
    return m;
}

MaterialPtr NewButtonCapMaterial(bool dispenser) {
    // There must be no static here, unlike in the functions above: with one, all caps would share
    // a material and change colour together.
    const Palette& p = BoardPalette();
    return Lit(dispenser ? p.DispenserCap : p.PusherCap, "cap");
}

} // namespace bp::app
