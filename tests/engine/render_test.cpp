// Rendering data: the shared-or-own material rule, procedural meshes and textures, particle
// systems and trails, as the frame drives them.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureMaker.h"
#include "engine/render/TrailRenderer.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// ---- materials -----------------------------------------------------------------------------------

TEST(MaterialTest, OwnCopyIsSeparateAndSharedEditsReachTheOthers) {
    // All objects live in the World and its Scene, so the renderer pointers below stay usable only
    // while this local exists.
    World world;
    Scene& scene = world.GetScene();
    auto shared = Material::Create(ShaderKind::Lit, Color::Hex(0xff0000), "Block");
    auto* a = scene.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("B")->AddComponent<MeshRenderer>();
    auto* c = scene.CreateObject("C")->AddComponent<MeshRenderer>();
    for (auto* r : {a, b, c})
        r->SetSharedMaterial(shared);

    // The first GetMaterial swaps the renderer's slot for a clone, so from here a draws with own
    // while b and c still hold shared. The edits further down tell the two apart only because this
    // call comes before them.
    auto own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(a->SharedMaterial(), own) << "the renderer now draws with its copy";
    EXPECT_EQ(own->Name, "Block (Instance)");
    EXPECT_EQ(own->Color, shared->Color);

    // Edits on the copy must not leak back. Colour and texture offset are both changed, so a clone
    // that still shared either of them with its source would show up here.
    own->Color = Color::Hex(0x0000ff);
    own->MainTextureOffset = {0, -0.5f};
    EXPECT_EQ(shared->Color, Color::Hex(0xff0000));
    EXPECT_EQ(shared->MainTextureOffset, Vector2(0, 0));
    EXPECT_EQ(b->SharedMaterial()->Color, Color::Hex(0xff0000));

    // The opposite direction: b and c hold the same pointer as this test, so one edit reaches both
    // without any further call, while a stays blue.
    shared->Color = Color::Hex(0x00ff00);
    EXPECT_EQ(b->SharedMaterial()->Color, Color::Hex(0x00ff00));
    EXPECT_EQ(c->SharedMaterial()->Color, Color::Hex(0x00ff00));
    EXPECT_EQ(a->SharedMaterial()->Color, Color::Hex(0x0000ff)) << "the copy no longer follows";

    // Putting a shared material back ends the renderer's own copy.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasOwnMaterial(0));
    EXPECT_EQ(a->SharedMaterial()->Color, Color::Hex(0x00ff00));
}

// Both renderers get the same two materials, so other acts as the control: whatever r copies or
// edits must leave its list pointing at body and belt themselves.
TEST(MaterialTest, MaterialsCopiesEverySlotAndLeavesTheSharedListAlone) {
    World world;
    auto body = Material::Create(ShaderKind::Lit);
    auto belt = Material::Create(ShaderKind::Unlit);
    auto* r = world.GetScene().CreateObject("Belt")->AddComponent<MeshRenderer>();
    auto* other = world.GetScene().CreateObject("Other")->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({body, belt});
    other->SetSharedMaterials({body, belt});

    r->GetMaterial(1)->MainTextureOffset = {0, -0.25f};
    EXPECT_FALSE(r->HasOwnMaterial(0)) << "asking for slot 1 copies slot 1 only";
    EXPECT_EQ(belt->MainTextureOffset, Vector2(0, 0));
    EXPECT_EQ(other->SharedMaterial(1), belt);

    // Materials() copies the slots that have no copy yet. Slot 0 becomes a clone here, but slot 1
    // must keep the one made above: cloning belt again would bring its offset back to 0 and lose
    // the -0.25.
    const auto& mats = r->Materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], body);
    EXPECT_EQ(mats[1]->MainTextureOffset, Vector2(0, -0.25f)) << "an existing copy is kept";
    // The list has slots 0 and 1, so 2 is one past the end and -1 is before the start. Both
    // getters answer null for a bad slot instead of throwing.
    EXPECT_EQ(r->GetMaterial(2), nullptr);
    EXPECT_EQ(r->SharedMaterial(-1), nullptr);
}

TEST(MaterialTest, RenderQueueFollowsTheShaderUnlessSet) {
    struct Case {
        ShaderKind shader;
        int queue;
        bool transparent;
    };
    for (const Case& c :
         {Case{ShaderKind::Lit, 2000, false}, Case{ShaderKind::Unlit, 2000, false},
          Case{ShaderKind::Transparent, 3000, true}, Case{ShaderKind::Additive, 3000, true}}) {
        Material m(c.shader);
        EXPECT_EQ(m.RenderQueue(), c.queue);
        EXPECT_EQ(m.IsTransparent(), c.transparent);
        // A set queue overrides the shader's default. At 3100 even Lit and Unlit count as
        // transparent, so IsTransparent has to follow the queue in effect and not the shader kind.
        m.SetRenderQueue(3100);
        EXPECT_EQ(m.RenderQueue(), 3100);
        EXPECT_TRUE(m.IsTransparent());
        // -1 is the value that removes the override, so Lit goes from 3100 back to 2000. The clone
        // is taken after that and must report the default too.
        m.SetRenderQueue(-1);
        EXPECT_EQ(m.RenderQueue(), c.queue);
        EXPECT_EQ(m.Clone()->RenderQueue(), c.queue);
    }
}

// ---- meshes ---------------------------------------------------------------------------------------

// Every triangle faces the way its vertices' normals point, normals are unit length, uvs lie in
// 0..1 and every vertex is within the expected box.
void ExpectWellFormed(const Mesh& mesh, const Bounds& expected, const std::string& what) {
    // Validity and the array sizes come first because the loops below index normals and uvs by
    // vertex, and positions by triangle index. A failed ASSERT returns from this helper only, so
    // the caller's loop still goes on to its next shape.
    std::string why;
    ASSERT_TRUE(mesh.IsValid(&why)) << what << ": " << why;
    ASSERT_GT(mesh.TriangleCount(), 0u) << what;
    ASSERT_EQ(mesh.Normals().size(), mesh.VertexCount()) << what;
    ASSERT_EQ(mesh.Uvs().size(), mesh.VertexCount()) << what;
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        EXPECT_NEAR(n[i].Magnitude(), 1.f, 1e-4f) << what << " vertex " << i;
        EXPECT_TRUE(expected.Contains(p[i], 1e-4f)) << what << " vertex " << i;
        EXPECT_TRUE(mesh.Uvs()[i].x >= -1e-5f && mesh.Uvs()[i].x <= 1 + 1e-5f && mesh.Uvs()[i].y >= -1e-5f &&
                    mesh.Uvs()[i].y <= 1 + 1e-5f)
            << what << " vertex " << i;
    }
    int wrong = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& idx = mesh.Indices(s);
        for (size_t t = 0; t < idx.size(); t += 3) {
            // The cross product of two edges points to the side the winding faces, and its length
            // is twice the triangle's area. For (0,0,0), (1,0,0), (0,1,0) it gives (0,0,1), so
            // that order faces +z.
            Vector3 face = Vector3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
            // The sum is not normalized because only the sign of the dot product matters. Using
            // all three corners suits curved surfaces, where each normal leans a little away from
            // the flat face.
            Vector3 normal = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
            // Written as a negated condition so that a NaN, which fails every comparison, counts
            // as wrong, just like a triangle with zero area.
            if (!(face.SqrMagnitude() > 0 && Vector3::Dot(face, normal) > 0)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << what << ": triangles facing against their normals or without area";
    // Contains above only shows that nothing sticks out. Comparing both corners also catches a
    // shape that is too small or off centre, and checks the bounds the mesh itself reports.
    Vector3 lo = mesh.GetBounds().Min(), hi = mesh.GetBounds().Max();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], expected.Min()[axis], 1e-4f) << what << " bounds, axis " << axis;
        EXPECT_NEAR(hi[axis], expected.Max()[axis], 1e-4f) << what << " bounds, axis " << axis;
    }
}

TEST(MeshBuilderTest, ShapesAreClosedOverTheirBoundsAndFaceOutwards) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        // Given as centre and half size, not as full size: the box built with {2, 1, 3} is
        // expected to have {1, 0.5, 1.5} here.
        Bounds bounds;
    };
    const Case cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.Box({2, 1, 3});
         },
         {{0, 0, 0}, {1, 0.5f, 1.5f}}},
        {"rounded box",
         [](MeshBuilder& b) {
             b.RoundedBox({1, 0.4f, 1}, 0.1f, 4);
         },
         {{0, 0, 0}, {0.5f, 0.2f, 0.5f}}},
        {"rounded box, radius clamped to the thin side",
         [](MeshBuilder& b) {
             // The largest radius that fits a box 0.2 high is half of that, 0.1. The expected
             // bounds are still the box's own, so a radius of 5 used as it is would push vertices
             // outside them.
             b.RoundedBox({1, 0.2f, 1}, 5.f, 3);
         },
         {{0, 0, 0}, {0.5f, 0.1f, 0.5f}}},
        {"plane",
         [](MeshBuilder& b) {
             // A plane lies flat in x and z, so its half height is 0. The quad below stands
             // upright in x and y, so there it is the depth that is 0.
             b.Plane({4, 2}, 4, 2);
         },
         {{0, 0, 0}, {2, 0, 1}}},
        {"quad",
         [](MeshBuilder& b) {
             b.Quad({1, 2});
         },
         {{0, 0, 0}, {0.5f, 1, 0}}},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder(0.5f, 2.f, 16); }, {{0, 0, 0}, {0.5f, 1, 0.5f}}},
        {"cone", [](MeshBuilder& b) { b.Frustum(1.f, 0.f, 1.f, 12); }, {{0, 0, 0}, {1, 0.5f, 1}}},
        {"sphere", [](MeshBuilder& b) { b.Sphere(0.5f, 16, 8); }, {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}},
        {"pit (open box, inward)",
         [](MeshBuilder& b) {
             // Without its top the box keeps its bounds, because the side walls still reach the
             // upper edge. Facing inward has to turn the winding and the normals together:
             // flipping just one of them makes every triangle count as wrong in ExpectWellFormed.
             b.Box({1, 1, 1}, {}, MeshBuilder::AllFaces & ~MeshBuilder::Top, true);
         },
         {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}},
        {"placed, rotated and mirrored",
         [](MeshBuilder& b) {
             // The quarter turn around z swaps width and height, so 1 x 2 x 1 becomes 2 x 1 x 1,
             // centred at x = 3. The negative x scale mirrors the shape, which reverses the
             // winding, so the builder must swap it back or the faces would point against their
             // normals.
             b.Box({1, 2, 1}, MeshBuilder::Place({3, 0, 0}, {0, 0, 90}, {-1, 1, 1}));
         },
         {{3, 0, 0}, {1, 0.5f, 0.5f}}},
        {"merged parts",
         [](MeshBuilder& b) {
             // The base spans y from -0.25 to 0.25. The cap is 0.2 high around y = 0.35 and so
             // spans 0.25 to 0.45. Together they reach from -0.25 to 0.45, which is centre 0.1 and
             // half height 0.35.
             MeshBuilder cap;
             cap.Cylinder(0.3f, 0.2f, 12);
             b.RoundedBox({1, 0.5f, 1}, 0.1f, 2).Append(cap, MeshBuilder::Place({0, 0.35f, 0}));
         },
         {{0, 0.1f, 0}, {0.5f, 0.35f, 0.5f}}},
    };
    for (const Case& c : cases) {
        // A fresh builder for each case, since a builder accumulates what is added to it and the
        // bounds would otherwise include earlier shapes.
        MeshBuilder b;
        c.build(b);
        ExpectWellFormed(*b.Build(c.name), c.bounds, c.name);
    }
}

TEST(MeshBuilderTest, CurvedSurfacesLieOnTheirShape) {
    // Rounded box: every vertex is `radius` away from the inner box, along its normal.
    Vector3 half{0.5f, 0.2f, 0.4f};
    float r = 0.1f;
    auto rounded = MeshBuilder().RoundedBox(half * 2.f, r, 6).Build();
    // Shrinking the half size by the radius gives {0.4, 0.1, 0.3}, the core box that the rounded
    // surface surrounds at a constant distance.
    Vector3 inner = half - Vector3{r, r, r};
    for (size_t i = 0; i < rounded->VertexCount(); ++i) {
        Vector3 p = rounded->Positions()[i];
        // Clamping gives the point of the core box nearest to p. For p = (0.5, 0.05, 0.3) it is q
        // = (0.4, 0.05, 0.3): the distance is 0.1, and (p - q) / r is (1, 0, 0), the normal
        // expected on that flat side.
        Vector3 q{math::Clamp(p.x, -inner.x, inner.x), math::Clamp(p.y, -inner.y, inner.y),
                  math::Clamp(p.z, -inner.z, inner.z)};
        ASSERT_NEAR((p - q).Magnitude(), r, 1e-4f) << "vertex " << i;
        ASSERT_NEAR(Vector3::Distance((p - q) / r, rounded->Normals()[i]), 0.f, 1e-3f) << "vertex " << i;
    }

    // Around the origin a sphere's normal is its position divided by the radius, so one division
    // checks the direction. These loops use ASSERT, so a wrong formula stops at its first vertex
    // instead of reporting hundreds.
    auto sphere = MeshBuilder().Sphere(2.f, 12, 6).Build();
    for (size_t i = 0; i < sphere->VertexCount(); ++i) {
        ASSERT_NEAR(sphere->Positions()[i].Magnitude(), 2.f, 1e-4f);
        ASSERT_NEAR(Vector3::Distance(sphere->Positions()[i] / 2.f, sphere->Normals()[i]), 0.f, 1e-4f);
    }

    // The last argument leaves the ends open. Cap vertices would carry normals along y and fail
    // the level-normal check below.
    auto tube = MeshBuilder().Cylinder(0.5f, 1.f, 10, false).Build();
    for (size_t i = 0; i < tube->VertexCount(); ++i) {
        Vector3 p = tube->Positions()[i];
        ASSERT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 0.5f, 1e-5f);
        ASSERT_NEAR(tube->Normals()[i].y, 0.f, 1e-5f) << "straight sides have level normals";
    }
}

TEST(MeshBuilderTest, SubMeshesColoursAndTransformKeepTheMeshConsistent) {
    MeshBuilder b;
    b.Box({1, 0.2f, 1}); // sub-mesh 0: the belt's body
    // Sub-mesh and colour are settings of the builder that apply to what is added after them, so
    // the order of this chain matters: the plane takes both, while the box already added keeps
    // sub-mesh 0.
    b.SetSubMesh(1)
        .SetColor(Color::Hex(0x336699))
        .Plane({0.9f, 0.9f}, 1, 1, MeshBuilder::Place({0, 0.11f, 0})); // 1: its top
    auto mesh = b.Build("Belt");
    std::string why;
    ASSERT_TRUE(mesh->IsValid(&why)) << why;
    ASSERT_EQ(mesh->SubMeshCount(), 2);
    // A box has 6 faces of 2 triangles, so 6 x 2 x 3 = 36 indices, and 4 vertices per face, so 24
    // vertices. The 1 x 1 plane adds 2 triangles, which is 6 indices.
    EXPECT_EQ(mesh->Indices(0).size(), 36u);
    EXPECT_EQ(mesh->Indices(1).size(), 6u);
    // Sub-meshes share one vertex list and their indices count from its start. The box fills 0 to
    // 23, so an index below 24 would draw the top with corners of the body.
    for (uint32_t i : mesh->Indices(1))
        EXPECT_GE(i, 24u) << "the top's triangles use the top's vertices";
    // The colour list must cover every vertex or the mesh is inconsistent, so the first SetColor
    // also has to account for the 24 box vertices that were added without one.
    ASSERT_EQ(mesh->Colors().size(), mesh->VertexCount());
    EXPECT_EQ(mesh->Colors().front(), Color::White()) << "vertices before the first colour are white";
    EXPECT_EQ(mesh->Colors().back(), Color::Hex(0x336699));

    // Appending a multi-part mesh lands its sub-meshes from the current one on.
    MeshBuilder outer;
    // Appending shifts sub-meshes by the current one: the belt's 0 lands in 1 and its 1 in 2. That
    // makes three in all, with 0 left empty because nothing was added to it.
    outer.SetSubMesh(1).Append(*mesh);
    auto moved = outer.Build();
    ASSERT_EQ(moved->SubMeshCount(), 3);
    EXPECT_TRUE(moved->Indices(0).empty());
    EXPECT_EQ(moved->Indices(2).size(), 6u);

    uint64_t version = moved->Version();
    // Transform acts on everything already in the builder, so it has to follow Append. ApplyTo
    // refills the existing mesh object, so its holders see the new shape. The belt is centred on x
    // = z = 0, so the turn around y leaves the centre at z = 5.
    MeshBuilder().Append(*mesh).Transform(MeshBuilder::Place({0, 0, 5}, {0, 90, 0})).ApplyTo(*moved);
    EXPECT_GT(moved->Version(), version) << "a rebuilt mesh must be uploaded again";
    EXPECT_NEAR(moved->GetBounds().Center.z, 5.f, 1e-4f);
    EXPECT_TRUE(moved->IsValid());
}

TEST(MeshBuilderTest, InvalidMeshesAreReported) {
    Mesh mesh("Broken");
    mesh.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three positions allow indices 0 to 2, so 3 is the first bad one, and the reason must name
    // it.
    mesh.SetIndices({0, 1, 3});
    std::string why;
    EXPECT_FALSE(mesh.IsValid(&why));
    EXPECT_NE(why.find("vertex 3"), std::string::npos) << why;
    // Two indices do not make a whole triangle. The reason pointer is left out here, so IsValid
    // has to work without one.
    mesh.SetIndices({0, 1});
    EXPECT_FALSE(mesh.IsValid());
    mesh.SetIndices({0, 1, 2});
    // One uv for three vertices is an error, but an empty list means the mesh has no uvs and is
    // valid again.
    mesh.SetUvs({{0, 0}});
    EXPECT_FALSE(mesh.IsValid());
    mesh.SetUvs({});
    EXPECT_TRUE(mesh.IsValid());
    // The triangle lies in the xy plane and its corners run x then y, so the computed normal is
    // +z, the same winding rule that ExpectWellFormed relies on.
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.Normals()[0], Vector3(0, 0, 1));
}

// ---- textures -------------------------------------------------------------------------------------

TEST(RenderTexture, ProceduralPatternsLandOnTheRightPixels) {
    Color a = Color::Hex(0xffffff), b = Color::Hex(0x202020);
    // Stripes are 2 pixels wide, so the colour follows whether x / 2 is even: x = 0, 1 give a, x =
    // 2, 3 give b, and then it repeats.
    auto stripes = TextureMaker::Stripes(8, 2, a, b, 2);
    const char* expected = "aabbaabb";
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(stripes->GetPixel(x, 1), expected[x] == 'a' ? a : b) << "x = " << x;
    // Horizontal stripes change with y. At 1 pixel each, row 0 is a and row 3, being odd, is b.
    auto rows = TextureMaker::Stripes(2, 4, a, b, 1, TextureMaker::StripeDirection::Horizontal);
    EXPECT_EQ(rows->GetPixel(0, 0), a);
    EXPECT_EQ(rows->GetPixel(1, 3), b);

    // A cell takes its colour from the sum of its column and row. Pixel (2, 0) is in cell (1, 0),
    // an odd sum, so b; pixel (2, 2) is in cell (1, 1), an even sum, so a.
    auto checker = TextureMaker::Checker(4, 4, a, b, 2, 2);
    EXPECT_EQ(checker->GetPixel(0, 0), a);
    EXPECT_EQ(checker->GetPixel(2, 0), b);
    EXPECT_EQ(checker->GetPixel(2, 2), a);

    // An odd size gives the picture a true middle pixel, 16 of 0 to 32. The corner is farther out
    // than the middle of any edge, so it must have reached the outer colour exactly, hence
    // EXPECT_EQ on a float.
    auto glow = TextureMaker::RadialGradient(33, Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    EXPECT_GT(glow->GetPixel(16, 16).a, 0.95f);
    EXPECT_EQ(glow->GetPixel(0, 0).a, 0.f);
    EXPECT_EQ(glow->Wrap, TextureWrap::Clamp);
    // Wrap concerns drawing, not GetPixel: even with Clamp set, a read beyond the edge gives the
    // clear colour and not the nearest pixel.
    EXPECT_EQ(glow->GetPixel(-1, 0), Color::Clear()) << "outside the picture";
}

TEST(RenderTexture, EditsBumpTheVersionAndBadPixelDataIsRefused) {
    Texture t(2, 2, Color::Black());
    // Four pixels of four bytes each.
    EXPECT_EQ(t.Pixels().size(), 16u);
    uint64_t v = t.Version();
    t.SetPixel(1, 1, Color(1, 0.5f, 0, 1));
    EXPECT_GT(t.Version(), v);
    // Pixel (1, 1) is number 1 x 2 + 1 = 3, so its bytes start at 3 x 4 = 12 with red. Green 0.5
    // is 127.5 of 255 and must be rounded to 128, not cut to 127.
    EXPECT_EQ(t.Pixels()[12], 255);
    EXPECT_EQ(t.Pixels()[13], 128);
    // One byte short of the 16 that a 2 x 2 texture needs. The data is refused with an exception,
    // so it cannot be stored half filled.
    EXPECT_THROW(t.SetPixels(std::vector<uint8_t>(15)), std::invalid_argument);
}

// A deferred texture draws its pixels once, on whichever read or edit comes first; an edit acts
// on the drawn picture (Fill and SetPixels replace it, so it is never drawn at all).
TEST(RenderTexture, ADeferredTextureIsDrawnOnceWhenFirstReadOrEdited) {
    struct Case {
        const char* what;
        std::function<void(Texture&)> use;
        bool made;     // its pixels are there afterwards
        int drawn;     // times the maker ran
        uint8_t first; // the first pixel's red, read afterwards
    };
    const std::vector<Case> cases = {
        {"Pixels", [](Texture& t) { (void)t.Pixels(); }, true, 1, 200},
        {"GetPixel", [](Texture& t) { EXPECT_NEAR(t.GetPixel(0, 0).r, 200 / 255.f, 1e-6); }, true, 1, 200},
        {"SetPixel elsewhere", [](Texture& t) { t.SetPixel(1, 1, Color::Black()); }, true, 1, 200},
        {"Fill", [](Texture& t) { t.Fill(Color::Black()); }, true, 0, 0},
        {"SetPixels", [](Texture& t) { t.SetPixels(std::vector<uint8_t>(16, 7)); }, true, 0, 7},
        {"outside the picture", [](Texture& t) { EXPECT_EQ(t.GetPixel(5, 5), Color::Clear()); }, false, 0,
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int drawn = 0;
        auto t = Texture::Deferred(2, 2, [&drawn] {
            ++drawn;
            return std::vector<uint8_t>(16, 200);
        });
        EXPECT_EQ(t->Width(), 2);
        EXPECT_FALSE(t->Made());
        c.use(*t);
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(t->Made(), c.made);
        EXPECT_EQ(t->Pixels().size(), 16u);
        EXPECT_EQ(t->Pixels()[0], c.first);
        EXPECT_EQ(drawn, c.made ? c.drawn : 1) << "drawn once at most";
    }
    LogCapture log;
    auto bad = Texture::Deferred(2, 2, [] { return std::vector<uint8_t>(15); });
    EXPECT_EQ(bad->Pixels(), std::vector<uint8_t>(16, 0)) << "left clear, of its own size";
    EXPECT_TRUE(log.Contains("2 x 2", LogLevel::Error));
}

// ---- sprites and trails ---------------------------------------------------------------------------

TEST(RenderSprite, SimpleSpritesTakeTheirOwnSizeSlicedOnesKeepTheirs) {
    World world;
    auto sprite = std::make_shared<Sprite>();
    sprite->TextureRect = {0, 0, 200, 100};
    auto* simple = world.GetScene().CreateObject("Simple")->AddComponent<SpriteRenderer>();
    auto* sliced = world.GetScene().CreateObject("Sliced")->AddComponent<SpriteRenderer>();
    // Mode has to be set before SetSprite, because assigning the sprite is the moment a simple
    // renderer takes over the size. 200 x 100 pixels become 2 x 1 units, so 100 pixels make one
    // unit here.
    sliced->Mode = SpriteRenderer::DrawMode::Sliced;
    sliced->Size = {3, 1};
    simple->SetSprite(sprite);
    sliced->SetSprite(sprite);
    EXPECT_EQ(simple->Size, Vector2(2, 1));
    EXPECT_EQ(sliced->Size, Vector2(3, 1));
}

TEST(RenderTrail, RecordsWhereTheObjectWentAndForgetsOldPoints) {
    World world;
    GameObject* block = world.GetScene().CreateObject("Block");
    auto* trail = block->AddComponent<TrailRenderer>();
    trail->Time = 0.25f;
    trail->MinVertexDistance = 0.01f;
    for (int i = 0; i < 30; ++i) {
        // The object moves before the frame runs, so the trail records the new place in that same
        // frame. Steps of 0.05 are well over the 0.01 minimum, so no frame is skipped, and the
        // last point is at 0.05 x 29 = 1.45.
        block->GetTransform()->SetPosition({0.05f * float(i), 0, 0});
        world.Frame();
    }
    // 0.25 s of frames at 60 a second, each more than MinVertexDistance from the last.
    ASSERT_GE(trail->Points().size(), 14u);
    // 0.25 x 60 is 15 points. One more or less is allowed because summed frame times may fall just
    // on either side of the age limit.
    ASSERT_LE(trail->Points().size(), 16u);
    EXPECT_NEAR(trail->Points().back().Position.x, 0.05f * 29, 1e-5f);
    for (const auto& p : trail->Points())
        EXPECT_LT(Time::GameTime() - p.Time, 0.25 + 1e-9);

    // 0.3 s is longer than the trail's 0.25 s, so every point from the movement expires and only
    // the one at the object remains. The next move then adds a second point.
    world.Advance(0.3);
    ASSERT_EQ(trail->Points().size(), 1u) << "a trail that stands still shrinks to the object";
    EXPECT_NEAR(trail->Points()[0].Position.x, 0.05f * 29, 1e-5f);
    block->GetTransform()->SetPosition({0, 0, 1});
    world.Frame();
    EXPECT_EQ(trail->Points().size(), 2u);
    // No frame runs between the switch and the check, so the points must be dropped by the
    // switching itself and not by ageing.
    block->SetActive(false);
    block->SetActive(true);
    EXPECT_TRUE(trail->Points().empty()) << "no streak from where it was before";
}

// ---- particles ------------------------------------------------------------------------------------

class ParticleTest : public ::testing::Test {
protected:
    // Gives a one-shot system with exact counts: no steady rate, and a single burst of 30 at time
    // 0. The object is switched off while it is set up because PlayOnAwake is acted on at waking;
    // an active object would wake with the defaults.
    ParticleSystem* MakeSystem(const char* name, Transform* parent = nullptr, bool playOnAwake = true) {
        GameObject* go = scene.CreateObject(name, parent);
        go->SetActive(false); // settings first, then wake
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Main.PlayOnAwake = playOnAwake;
        ps->Main.Loop = false;
        ps->Main.Duration = 1.f;
        ps->Main.StartLifetime = 1.f;
        ps->Emission.RateOverTime = 0;
        ps->Emission.Bursts = {{0.f, 30}};
        go->SetActive(true);
        return ps;
    }

    World world;
    // Must stay below world: members are initialised in the order they are declared, and this
    // reference is taken from it.
    Scene& scene = world.GetScene();
};

TEST_F(ParticleTest, ABurstEmitsItsCountAndTheParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = MakeSystem("Confetti");
    // Changing the duration after waking is still in time, as no frame has run yet. At 0.5 s the
    // cycle ends well before the particles do, which separates IsEmitting from IsAlive.
    ps->Main.Duration = 0.5f;
    world.Frame();
    EXPECT_EQ(ps->ParticleCount(), 30);
    EXPECT_TRUE(ps->IsPlaying());
    // One frame plus 0.9 s is about 0.92 s: past the 0.5 s cycle but short of the 1 s lifetime.
    // The 0.15 s further down brings it to about 1.07 s, when all 30 have expired.
    world.Advance(0.9);
    EXPECT_EQ(ps->ParticleCount(), 30) << "no second burst in a non-looping cycle";
    EXPECT_FALSE(ps->IsEmitting()) << "the half-second cycle is over";
    EXPECT_TRUE(ps->IsAlive());
    world.Advance(0.15);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, StopEndsEmissionButLetsLiveParticlesFinishAndClearRemovesThem) {
    ParticleSystem* ps = MakeSystem("Sparks");
    ps->Emission.Bursts.clear();
    ps->Emission.RateOverTime = 60;
    ps->Main.Loop = true;
    ps->Main.StartLifetime = 0.5f;
    // A full second is twice the lifetime, so births and deaths have balanced out at 60 x 0.5 = 30
    // live particles.
    world.Advance(1.0);
    int live = ps->ParticleCount();
    EXPECT_NEAR(live, 30, 2) << "60 a second living half a second";

    // By default Stop only ends emission. IsPlaying turns false at once, while IsAlive stays true
    // until the last particle has gone, at most one lifetime later.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    world.Frame();
    EXPECT_LT(ps->ParticleCount(), live) << "no new ones, the oldest died";
    EXPECT_GT(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());
    world.Advance(0.5);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    // 0.3 s at 60 a second is about 18 particles, and the 0.2 s after Clear about 12. The limits
    // of 10 and 5 leave room for frame timing.
    world.Advance(0.3);
    ASSERT_GT(ps->ParticleCount(), 10);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    world.Advance(0.2);
    EXPECT_GT(ps->ParticleCount(), 5) << "clearing does not stop emission";
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, PlayStopAndClearReachChildrenWhenAsked) {
    // None of the three plays on awake, so every start seen below comes from a Play call in this
    // test.
    ParticleSystem* parent = MakeSystem("Fx", nullptr, false);
    ParticleSystem* child = MakeSystem("Fx/Ring", parent->GetTransform(), false);
    ParticleSystem* grandchild = MakeSystem("Fx/Ring/Dust", child->GetTransform(), false);
    EXPECT_FALSE(parent->IsPlaying());

    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    // Play and Stop include the children unless told otherwise, and Play goes down to the
    // grandchild. No frame has run since Play(false), so the parent's burst has not fired yet and
    // each system ends with 30.
    parent->Stop();
    parent->Play();
    world.Frame();
    for (ParticleSystem* ps : {parent, child, grandchild}) {
        EXPECT_TRUE(ps->IsPlaying());
        EXPECT_EQ(ps->ParticleCount(), 30);
    }
    child->Clear(false);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_EQ(grandchild->ParticleCount(), 30);
    // Only the parent is stopped and cleared. IsAlive(false) looks at the parent alone, while
    // IsAlive() also counts the systems below it.
    parent->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive()) << "its children still emit";
    EXPECT_TRUE(child->IsPlaying());
    // Clear removes particles without stopping anything, and the Stop below ends emission without
    // removing any. Both are needed before IsAlive turns false for the whole tree.
    parent->Clear();
    for (ParticleSystem* ps : {parent, child, grandchild})
        EXPECT_EQ(ps->ParticleCount(), 0);
    parent->Stop();
    for (ParticleSystem* ps : {parent, child, grandchild})
        EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleTest, PlayingAgainWhilePlayingDoesNotRestartButEmitAlwaysWorks) {
    ParticleSystem* ps = MakeSystem("Pop", nullptr, false);
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 5) << "Emit needs no Play";
    ps->Play();
    world.Frame();
    // The 5 emitted by hand stay and the burst adds 30. A second Play that restarted the cycle
    // would fire it again and give 65.
    EXPECT_EQ(ps->ParticleCount(), 35);
    ps->Play();
    world.Frame();
    EXPECT_EQ(ps->ParticleCount(), 35) << "the burst at 0 fires once per cycle";
    // With 35 alive and a limit of 36, only one of the 10 requested particles fits; the rest are
    // dropped.
    ps->Main.MaxParticles = 36;
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 36);
}

TEST_F(ParticleTest, SwitchingOffClearsAndPlayOnAwakeStartsAgain) {
    ParticleSystem* ps = MakeSystem("Fill");
    world.Frame();
    ASSERT_EQ(ps->ParticleCount(), 30);
    // The checks come without a frame in between, so switching off has to clear and stop at once.
    // Switching on counts as a new awake and starts the cycle from 0, which is why the full burst
    // returns.
    ps->GetGameObject()->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    world.Frame();
    ps->GetGameObject()->SetActive(true);
    world.Frame();
    EXPECT_EQ(ps->ParticleCount(), 30);
}

TEST_F(ParticleTest, SimulationSpaceGravityAndLifetimeModules) {
    ParticleSystem* local = MakeSystem("Local", nullptr, false);
    ParticleSystem* worldSpace = MakeSystem("World", nullptr, false);
    for (ParticleSystem* ps : {local, worldSpace}) {
        ps->Main.StartSpeed = 0.f;
        ps->Main.StartSize = 2.f;
        ps->Main.GravityModifier = 1.f;
        // With no shape and no start speed a particle begins exactly at the system's origin and at
        // rest, so gravity is the only thing that moves it.
        ps->Shape.Enabled = false;
        ps->SizeOverLifetime.Enabled = true;
        ps->ColorOverLifetime.Enabled = true;
        ps->ColorOverLifetime.Start = Color(1, 1, 1, 1);
        ps->ColorOverLifetime.End = Color(1, 1, 1, 0);
    }
    worldSpace->Main.Space = ParticleSystem::SimulationSpace::World;
    local->GetTransform()->SetPosition({5, 0, 0});
    worldSpace->GetTransform()->SetPosition({5, 0, 0});
    // The systems are placed before emitting, since a world-space particle takes its position at
    // that moment. Moving them to -5 afterwards shows the difference: local particles go along,
    // world ones stay at 5.
    local->Emit(1);
    worldSpace->Emit(1);
    EXPECT_EQ(local->Particles()[0].Position, Vector3(0, 0, 0))
        << "local particles are in the system's space";
    EXPECT_EQ(worldSpace->Particles()[0].Position, Vector3(5, 0, 0));

    local->GetTransform()->SetPosition({-5, 0, 0});
    worldSpace->GetTransform()->SetPosition({-5, 0, 0});
    world.Advance(0.5);
    const auto& pl = local->Particles()[0];
    const auto& pw = worldSpace->Particles()[0];
    EXPECT_NEAR(pw.Position.x, 5.f, 1e-5f) << "world particles stay where they were emitted";
    // The stored position is still relative to the system, so it must be converted before it can
    // be compared with a place in the world.
    EXPECT_NEAR(local->SimulationToWorld().MultiplyPoint3x4(pl.Position).x, -5.f, 1e-5f);
    // Half a second of gravity gives -4.905. The same half of the 1 s lifetime brings size from 2
    // to 1 and alpha from 1 to 0.5. The tolerances cover about a frame of difference.
    EXPECT_NEAR(pw.Velocity.y, -9.81f * 0.5f, 0.02f);
    EXPECT_NEAR(pw.NormalizedAge(), 0.5f, 0.02f);
    EXPECT_NEAR(pw.Size, 1.f, 0.05f) << "size goes linearly from 1 to 0 of the start size";
    EXPECT_NEAR(pw.Color.a, 0.5f, 0.02f);

    // A frozen game freezes particles, unless they run on real time.
    Time::SetTimeScale(0);
    worldSpace->Main.UseUnscaledTime = true;
    // Copied into floats because pl and pw are references into the live particle lists and would
    // not keep the old values through the next Advance.
    float before = pl.RemainingLifetime, beforeWorld = pw.RemainingLifetime;
    world.Advance(0.2);
    EXPECT_EQ(local->Particles()[0].RemainingLifetime, before);
    EXPECT_NEAR(worldSpace->Particles()[0].RemainingLifetime, beforeWorld - 0.2f, 0.02f);
}

TEST_F(ParticleTest, ShapesEmitInsideThemselvesAndAlongTheirAxis) {
    struct Case {
        ParticleSystem::ShapeType type;
        // Tells whether one particle's start position and velocity suit the shape. The speed is
        // checked in the loop below, as it is the same for every shape.
        std::function<bool(const ParticleSystem::Particle&)> fits;
    };
    const float r = 0.5f;
    const Case cases[] = {
        {ParticleSystem::ShapeType::Sphere,
         [&](const auto& p) {
             // A dot product of zero or more means the particle moves away from the centre, or at
             // least not towards it.
             return p.Position.Magnitude() <= r + 1e-4f && Vector3::Dot(p.Position, p.Velocity) >= -1e-4f;
         }},
        {ParticleSystem::ShapeType::Hemisphere,
         [&](const auto& p) {
             return p.Position.Magnitude() <= r + 1e-4f && p.Position.y >= 0 && p.Velocity.y >= 0;
         }},
        {ParticleSystem::ShapeType::Cone,
         [&](const auto& p) {
             // Particles start on the flat base at y = 0. The y part of the unit velocity is the
             // cosine of its angle to the axis, so acos gives the angle to compare with the 30
             // degrees set below.
             float angle = std::acos(p.Velocity.Normalized().y) * math::Rad2Deg;
             return p.Position.y == 0 && std::hypot(p.Position.x, p.Position.z) <= r + 1e-4f &&
                    angle <= 30.f + 1e-3f;
         }},
        {ParticleSystem::ShapeType::Box,
         [&](const auto& p) {
             // The box is {2, 0.5, 1}, so positions reach half of that to each side. Every
             // particle goes straight up with the whole start speed of 2.
             return std::fabs(p.Position.x) <= 1 && std::fabs(p.Position.y) <= 0.25f &&
                    std::fabs(p.Position.z) <= 0.5f && p.Velocity == Vector3(0, 2, 0);
         }},
        {ParticleSystem::ShapeType::Circle,
         [&](const auto& p) {
             return p.Position.y == 0 && p.Velocity.y == 0 &&
                    std::hypot(p.Position.x, p.Position.z) <= r + 1e-4f;
         }},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem("Shape", nullptr, false);
        ps->Main.StartSpeed = 2.f;
        ps->Shape.Type = c.type;
        ps->Shape.Radius = r;
        ps->Shape.Angle = 30.f;
        ps->Shape.BoxSize = {2, 0.5f, 1};
        // The system is never played, so the burst from MakeSystem stays out and these 300 are the
        // whole sample. Misfits are counted, so a broken shape gives one failure and not hundreds.
        ps->Emit(300);
        int outside = 0;
        for (const auto& p : ps->Particles())
            if (!c.fits(p) || std::fabs(p.Velocity.Magnitude() - 2.f) > 1e-3f) ++outside;
        EXPECT_EQ(outside, 0) << "shape " << static_cast<int>(c.type);
    }
}

} // namespace
} // namespace engine
