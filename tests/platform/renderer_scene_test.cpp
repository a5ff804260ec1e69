// The GL renderer on a small scene of its own, drawn offscreen and read back: mesh colour and
// lighting, render-queue order, texture offset, UI images with their fills, canvas group alpha,
// label text, the scene drawn below the target's size under a UI at full size, shadows kept
// across frames as casters move, stop and vanish, shadow edges softer at full size than below it,
// copies of a mesh drawn together as if each were drawn alone, the picture left on screen through
// frames not drawn, everything made again after a lost context, and a shader that does not build.
#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureMaker.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Paths.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"
#include "platform/gl/RenderSystem.h"
#include "platform/gl/ShaderProgram.h"
#include "support/ChildRun.h"
#include "tests/platform/RendererFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace bp::platform {
namespace {

using namespace engine;

using RendererSceneTest = RendererFixture;

TEST_F(RendererSceneTest, MeshesDrawInTheirColoursInQueueOrderWithTheirTextureOffset) {
    RUN_ON_A_DISPLAY();
    // Unlit: colours come out exactly. Screen x = world x, screen y = world z, 20 px a unit.
    Box("red", {-2.5f, 0, 0}, {2, 1, 2}, Material::Create(ShaderKind::Unlit, Color(1, 0, 0)));
    // Two coplanar quads at the same height: the later queue draws over the earlier one.
    auto over = Material::Create(ShaderKind::Unlit, Color(0, 0, 1));
    over->SetRenderQueue(2020);
    Box("under", {2.5f, 0, 0}, {2, 1, 2}, Material::Create(ShaderKind::Unlit, Color(0, 1, 0)));
    Box("over", {2.5f, 0, 0}, {2, 1, 2}, over);
    // A texture of two halves, shifted by half its width: the halves swap sides.
    auto halves = std::make_shared<Texture>(2, 1);
    halves->SetPixel(0, 0, Color(1, 1, 0));
    halves->SetPixel(1, 0, Color(0, 1, 1));
    halves->Filter = TextureFilter::Point;
    halves->Mipmaps = false;
    auto shifted = Material::Create(ShaderKind::Unlit, Color::White());
    shifted->MainTexture = halves;
    shifted->MainTextureOffset = {0.5f, 0};
    Box("shifted", {0, 0, 3}, {4, 1, 1}, shifted);
    // Lit: the top face of a white box is bright, not black, and not beyond white.
    Box("lit", {0, 0, -3}, {2, 1, 1}, Material::Create(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f)));
    Draw();

    EXPECT_TRUE(Near(At(50, 100), Color(1, 0, 0))) << At(50, 100).r;
    EXPECT_TRUE(Near(At(150, 100), Color(0, 0, 1))) << "queue 2020 should cover queue 2000";
    EXPECT_TRUE(Near(At(5, 190), Color(0.2f, 0.2f, 0.2f))) << "clear colour";
    // Looking down, +x is screen right: the left half of the box shows the texture's right half.
    EXPECT_TRUE(Near(At(70, 160), Color(0, 1, 1)));
    EXPECT_TRUE(Near(At(130, 160), Color(1, 1, 0)));
    Color lit = At(100, 40);
    EXPECT_GT(lit.r, 0.45f);
    EXPECT_LT(lit.r, 1.0f);
}

TEST_F(RendererSceneTest, CanvasImagesFillAndFadeAndLabelsDrawText) {
    RUN_ON_A_DISPLAY();
    GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->ReferenceResolution = {float(kSize), float(kSize)};
    Transform* root = canvasObj->GetTransform();

    // A bar filled to 0.25 from the left.
    auto* bar = UiRect(root, {0, 180, 200, 20})->AddComponent<Image>();
    bar->SetColor(Color(0, 1, 0));
    bar->Type = Image::ImageType::Filled;
    bar->Method = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    // A dial filled a quarter turn clockwise from the top: its upper-right quarter only.
    auto* dial = UiRect(root, {100, 60, 100, 100})->AddComponent<Image>();
    dial->SetColor(Color(1, 0, 1));
    dial->Type = Image::ImageType::Filled;
    dial->Method = Image::FillMethod::Radial360;
    dial->FillOrigin = 2;
    dial->FillClockwise = true;
    dial->SetFillAmount(0.25f);
    // Under a group at alpha 0 an image does not show.
    GameObject* group = UiRect(root, {0, 0, 100, 50});
    group->AddComponent<CanvasGroup>()->Alpha = 0;
    UiRect(group->GetTransform(), {0, 0, 100, 50})->AddComponent<Image>()->SetColor(Color(1, 1, 1));
    // Black text on a white panel.
    UiRect(root, {0, 60, 100, 100})->AddComponent<Image>()->SetColor(Color(1, 1, 1));
    auto* label = UiRect(root, {0, 60, 100, 100})->AddComponent<Label>();
    label->SetText("<b>8</b>");
    label->FontSize = 80;
    label->SetColor(Color(0, 0, 0));
    Draw();

    const Color gray(0.2f, 0.2f, 0.2f);
    EXPECT_TRUE(Near(At(20, 190), Color(0, 1, 0)));
    EXPECT_TRUE(Near(At(80, 190), gray)) << "past the fill amount";
    EXPECT_TRUE(Near(At(175, 135), Color(1, 0, 1))) << "upper right of the dial";
    EXPECT_TRUE(Near(At(125, 135), gray)) << "upper left of the dial";
    EXPECT_TRUE(Near(At(175, 85), gray)) << "lower right of the dial";
    EXPECT_TRUE(Near(At(50, 25), gray)) << "image under a transparent group";
    int ink = 0, paper = 0;
    for (int y = 60; y < 160; ++y)
        for (int x = 0; x < 100; ++x) {
            Color c = At(x, y);
            if (c.r < 0.2f) ++ink;
            if (c.r > 0.9f) ++paper;
        }
    EXPECT_GT(ink, 300) << "the glyph's strokes";
    EXPECT_GT(paper, ink) << "a glyph, not a filled box";
}

TEST_F(RendererSceneTest, TextScalesWithTheTransformsAboveItAndKeepsItsLines) {
    // "Next" fits its rectangle on one line; under a parent scaled to a half (a screen scaling in
    // as it opens) it is drawn at half size in the half-size rectangle, still on one line.
    RUN_ON_A_DISPLAY();
    GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>()->ReferenceResolution = {float(kSize), float(kSize)};
    GameObject* card = UiRect(canvasObj->GetTransform(), {0, 0, 200, 200});
    card->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    auto* label = UiRect(card->GetTransform(), {0, 60, 200, 80})->AddComponent<Label>();
    label->SetText("<b>Next</b>");
    label->FontSize = 60;
    label->SetColor(Color(1, 1, 1));
    Draw();
    int top = -1, bottom = kSize, right = -1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (At(x, y).r > 0.6f) {
                top = std::max(top, y);
                bottom = std::min(bottom, y);
                right = std::max(right, x);
            }
    ASSERT_GE(top, 0) << "the text was drawn";
    EXPECT_LE(top - bottom, 40) << "one line at half of 60 px, not the word broken over two";
    EXPECT_LE(right, 100) << "inside the scaled rectangle";
}

TEST_F(RendererSceneTest, AMaskClipsWhatIsDrawnToItsRectangle) {
    RUN_ON_A_DISPLAY();
    GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>()->ReferenceResolution = {float(kSize), float(kSize)};
    GameObject* view = UiRect(canvasObj->GetTransform(), {50, 50, 100, 100});
    view->AddComponent<RectMask>();
    // A page twice the view's width, half of it out of view.
    UiRect(view->GetTransform(), {0, 0, 200, 100})->AddComponent<Image>()->SetColor(Color(1, 0, 0));
    // Beside the mask, unclipped.
    UiRect(canvasObj->GetTransform(), {0, 170, 40, 20})->AddComponent<Image>()->SetColor(Color(0, 0, 1));
    Draw();
    EXPECT_TRUE(Near(At(100, 100), Color(1, 0, 0))) << "inside the view";
    EXPECT_FALSE(Near(At(175, 100), Color(1, 0, 0))) << "the page's part outside the view";
    EXPECT_TRUE(Near(At(20, 180), Color(0, 0, 1))) << "what no mask holds is drawn whole";
}

TEST_F(RendererSceneTest, AShaderThatDoesNotBuildSaysWhichStepFailedWithTheDriversMessage) {
    RUN_ON_A_DISPLAY();
    const char* vertex = "in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
    const char* fragment = "out vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
    struct Case {
        const char *vertex, *fragment, *prefix;
    } cases[] = {
        {"void main() { undeclared = 1.0; }\n", fragment, "vertex shader: "},
        {vertex, "out vec4 colour;\nvoid main() { colour = nope(); }\n", "fragment shader: "},
        // Each compiles; the fragment's input has no vertex output to come from.
        {vertex, "in vec3 vMissing;\nout vec4 colour;\nvoid main() { colour = vec4(vMissing, 1.0); }\n",
         "link: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        gl::ShaderProgram program;
        std::string error;
        EXPECT_FALSE(program.Build(m_window.Flavour(), c.vertex, c.fragment, {"aPos"}, error));
        EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << error;
        EXPECT_GT(error.size(), std::string(c.prefix).size()) << "the driver's message follows";
        EXPECT_EQ(program.Id(), 0u);
    }
    gl::ShaderProgram program;
    std::string error;
    EXPECT_TRUE(program.Build(m_window.Flavour(), vertex, fragment, {"aPos"}, error)) << error;
    EXPECT_NE(program.Id(), 0u);
}

TEST_F(RendererSceneTest, AtHalfScaleTheSceneFillsTheTargetAndTheInterfaceStaysSharp) {
    RUN_ON_A_DISPLAY();
    m_renderer.RenderScale = 0.5f;
    Box("red", {-2.5f, 0, 0}, {2, 1, 2}, Material::Create(ShaderKind::Unlit, Color(1, 0, 0)));
    Box("green", {2.5f, 0, 3}, {2, 1, 2}, Material::Create(ShaderKind::Unlit, Color(0, 1, 0)));
    GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->ReferenceResolution = {float(kSize), float(kSize)};
    // A one-pixel white line: drawn at half size and stretched it would be blurred or gone.
    UiRect(canvasObj->GetTransform(), {0, 151, 200, 1})->AddComponent<Image>()->SetColor(Color(1, 1, 1));
    Draw();

    EXPECT_TRUE(Near(At(50, 100), Color(1, 0, 0))) << "the box, stretched back to where it stands";
    EXPECT_TRUE(Near(At(150, 160), Color(0, 1, 0))) << "a box up and to the right stays there";
    EXPECT_TRUE(Near(At(150, 40), Color(0.2f, 0.2f, 0.2f))) << "and is not mirrored down";
    EXPECT_TRUE(Near(At(50, 160), Color(0.2f, 0.2f, 0.2f))) << "nor to the left";
    EXPECT_TRUE(Near(At(5, 190), Color(0.2f, 0.2f, 0.2f))) << "the clear colour up to the corners";
    EXPECT_TRUE(Near(At(195, 5), Color(0.2f, 0.2f, 0.2f)));
    for (int x : {3, 100, 197}) {
        EXPECT_TRUE(Near(At(x, 151), Color(1, 1, 1), 0.02f)) << x;
        EXPECT_TRUE(Near(At(x, 150), Color(0.2f, 0.2f, 0.2f), 0.02f)) << x;
        EXPECT_TRUE(Near(At(x, 152), Color(0.2f, 0.2f, 0.2f), 0.02f)) << x;
    }
}

TEST_F(RendererSceneTest, ShadowsKeptAcrossFramesMatchAFreshDrawAsCastersMoveStopAndVanish) {
    RUN_ON_A_DISPLAY();
    auto grey = Material::Create(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f));
    Box("ground", {0, -0.1f, 0}, {10, 0.2f, 10}, grey);
    Transform* still = Box("still", {-2, 0.5f, -2}, {1, 1, 1}, grey)->GetGameObject()->GetTransform();
    Transform* mover = Box("mover", {-3, 0.5f, 1}, {1, 1, 1}, grey)->GetGameObject()->GetTransform();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the first frame", [] {}},
        {"one box starts moving",
         [&] {
             mover->SetPosition({-1, 0.5f, 1});
         }},
        {"it moves on over what stood still",
         [&] {
             mover->SetPosition({0, 0.5f, 1});
         }},
        {"it moves on again, a long way",
         [&] {
             mover->SetPosition({3, 0.5f, 3});
         }},
        {"and back near where it started",
         [&] {
             mover->SetPosition({-2, 0.5f, 2});
         }},
        {"it stops and the other one moves",
         [&] {
             still->SetPosition({-2, 0.5f, -1});
         }},
        {"the one that stopped moves again",
         [&] {
             mover->SetPosition({1, 0.5f, 1});
         }},
        {"it rises, so the light's view grows",
         [&] {
             mover->SetPosition({1, 4, 1});
         }},
        {"a box that stood still is gone", [&] { still->GetGameObject()->SetActive(false); }},
    };
    for (const Step& step : steps) {
        step.change();
        Draw();
        EXPECT_EQ(m_pixels, DrawnAfresh()) << step.what;
    }
    EXPECT_NE(DrawnAfresh(), DrawnAfresh(0)) << "the scene throws shadows to compare";
}

// A shadow's edge at full size is softened by two lookups a pixel; below full size, where the
// stretch smooths the picture anyway, one lookup gives a narrower edge. Its width is counted in
// the target's pixels: ground pixels between lit and in shadow.
TEST_F(RendererSceneTest, ShadowEdgesAreSofterAtFullSizeThanBelowIt) {
    RUN_ON_A_DISPLAY();
    m_renderer.Light.ShadowMapSize = 64; // texels several pixels wide: the filter sets the edge
    auto matte = Material::Create(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f));
    matte->Specular = 0; // one colour in full light
    Box("ground", {0, -0.1f, 0}, {10, 0.2f, 10}, matte);
    Box("caster", {-2, 3, 1}, {2, 0.2f, 2}, Material::Create(ShaderKind::Unlit, Color(1, 0, 0)));
    // The shadow falls clear of the caster, right of this column; the caster's own edge is left of it.
    constexpr int kShadowSide = 85;
    auto edgePixels = [&](float scale) {
        m_renderer.RenderScale = scale;
        Draw();
        // The ground is grey; the caster, and pixels the stretch mixed with it, are red.
        auto ground = [](const Color& c) { return std::fabs(c.r - c.g) < 0.06f; };
        float lit = 0, dark = 1;
        for (int y = 0; y < kSize; ++y)
            for (int x = kShadowSide; x < kSize; ++x)
                if (const Color c = At(x, y); ground(c)) lit = std::max(lit, c.g), dark = std::min(dark, c.g);
        EXPECT_GT(lit - dark, 0.1f) << "a shadow on the ground at scale " << scale;
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = kShadowSide; x < kSize; ++x)
                if (const Color c = At(x, y); ground(c) && c.g > dark + 0.03f && c.g < lit - 0.03f) ++n;
        return n;
    };
    const int full = edgePixels(1), below = edgePixels(0.5f);
    EXPECT_GT(below, 0);
    EXPECT_GT(float(full), 1.4f * float(below))
        << full << " edge pixels at full size, " << below << " at half";
}

// Copies of one mesh and material are drawn together. A renderer that batches them, kept across
// frames, must give the picture of a fresh one drawing every item alone, in fewer calls: plain and
// mirrored copies (which wind the other way), copies that move, stop and vanish, and see-through
// ones among them whose order matters.
TEST_F(RendererSceneTest, CopiesOfAMeshDrawnTogetherGiveThePictureOfEachDrawnAlone) {
    RUN_ON_A_DISPLAY();
    auto ground = Material::Create(ShaderKind::Lit, Color(0.5f, 0.55f, 0.6f));
    Box("ground", {0, -0.1f, 0}, {10, 0.2f, 10}, ground);
    std::shared_ptr<Mesh> cube = MeshBuilder().Box({1, 1, 1}).Build("cube");
    auto copy = [&](std::shared_ptr<Material> material, Vector3 at, Vector3 scale) {
        GameObject* obj = m_world->GetScene().CreateObject("copy");
        obj->GetTransform()->SetPosition(at);
        obj->GetTransform()->SetLocalScale(scale);
        auto* r = obj->AddComponent<MeshRenderer>();
        r->Mesh = cube;
        r->SetSharedMaterials({std::move(material)});
        return obj->GetTransform();
    };
    // A grid of tiles; the second row mirrored in x, so it winds the other way round.
    auto tile = Material::Create(ShaderKind::Lit, Color(0.9f, 0.5f, 0.2f));
    std::vector<Transform*> tiles;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            tiles.push_back(copy(tile, {-3.f + 2.f * float(col), 0.5f, -3.f + 2.f * float(row)},
                                 {row == 1 ? -1.f : 1.f, 1, 1}));
    // See-through copies stacked over one spot, two of one material with another between them:
    // drawn far to near, the middle one lies over the lower and under the upper. Made nearest
    // first, so the scene's order is not the one they are drawn in.
    auto glass = Material::Create(ShaderKind::Transparent, Color(0.2f, 0.4f, 1, 0.5f));
    auto amber = Material::Create(ShaderKind::Transparent, Color(1, 0.8f, 0, 0.5f));
    Transform* upper = copy(glass, {3, 3, 3}, {1.5f, 0.2f, 1.5f});
    copy(amber, {3, 2, 3}, {1.5f, 0.2f, 1.5f});
    copy(glass, {3, 1, 3}, {1.5f, 0.2f, 1.5f});

    // Generated geometry among them, which has no rows: a green sprite lying flat.
    GameObject* flat = m_world->GetScene().CreateObject("sprite");
    flat->GetTransform()->SetPosition({-3, 1, 4});
    flat->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
    flat->AddComponent<SpriteRenderer>()->Color = Color(0, 1, 0);
    // Screen x = 100 + 20 x, screen y = 100 + 20 z.
    auto pixel = [](const Transform* t) {
        const Vector3 p = t->Position();
        return std::pair{int(std::lround(100 + 20 * p.x)), int(std::lround(100 + 20 * p.z))};
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the first frame", [] {}},
        {"a plain tile and a mirrored one move",
         [&] {
             tiles[1]->SetPosition({-1, 0.5f, 4});
             tiles[6]->SetPosition({3.5f, 0.5f, -4});
         }},
        {"the mirrored one moves on",
         [&] {
             tiles[6]->SetPosition({0, 0.5f, -4});
         }},
        // Nothing else moved, so the shadow layer of the tiles that stand still is kept: the one
        // that moves must not be in it.
        {"it moves on again, alone",
         [&] {
             tiles[6]->SetPosition({0, 0.5f, 2.5f});
         }},
        {"the upper glass moves off the stack",
         [&] {
             upper->SetPosition({-3, 3, 3});
         }},
        {"a tile before the mirrored ones vanishes", [&] { tiles[2]->GetGameObject()->SetActive(false); }},
        {"a mirrored tile vanishes", [&] { tiles[5]->GetGameObject()->SetActive(false); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Draw();
        const int batchedCalls = m_renderer.Stats().DrawCalls;
        gl::GlRenderer alone;
        std::string why;
        ASSERT_TRUE(alone.Init(m_window.Flavour(), why)) << why;
        alone.Batching = false;
        alone.Render(m_world->GetScene(), m_target.Target());
        EXPECT_EQ(m_pixels, gl::ReadPixels(m_target.Target()));
        EXPECT_LT(batchedCalls, alone.Stats().DrawCalls - 5);

        // Without a material it adds its green to the ground's.
        EXPECT_GT(At(40, 180).g - At(40, 196).g, 0.3f) << "the sprite where it lies";
        // Every tile shows its lit orange top where it stands (the ground is blue-grey, a tile's
        // underside dark): none drawn with another's matrix, none of the mirrored ones turned
        // inside out.
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (!tiles[i]->GetGameObject()->ActiveSelf()) continue;
            const auto [x, y] = pixel(tiles[i]);
            EXPECT_GT(At(x, y).r, 0.75f) << "tile " << i;
            EXPECT_LT(At(x, y).b, 0.4f) << "tile " << i;
        }
    }
    // The stack moved apart shows what lies under the upper glass without it.
    EXPECT_FALSE(Near(At(160, 160), At(40, 160), 0.1f));
}

// Frames with nothing new are not drawn, and the picture they leave on screen must be the one a
// draw of the scene now gives, whatever changed before them, a tween's last step included.
TEST_F(RendererSceneTest, APictureLeftOnScreenThroughUndrawnFramesMatchesTheSceneDrawnNow) {
    RUN_ON_A_DISPLAY();
    m_world->AddSystem<gl::RenderSystem>(m_renderer, [this] { return m_target.Target(); });
    auto grey = Material::Create(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f));
    Box("ground", {0, -0.1f, 0}, {10, 0.2f, 10}, grey);
    Transform* box = Box("box", {-3, 0.5f, -3}, {1, 1, 1}, grey)->GetGameObject()->GetTransform();
    auto stripes = std::make_shared<Texture>(4, 1);
    for (int x = 0; x < 4; ++x)
        stripes->SetPixel(x, 0, x % 2 ? Color(1, 1, 0) : Color(0, 0, 1));
    stripes->Filter = TextureFilter::Point;
    stripes->Mipmaps = false;
    auto belt = Material::Create(ShaderKind::Unlit, Color::White());
    belt->MainTexture = stripes;
    Box("belt", {0, 0.2f, 3}, {8, 0.2f, 1}, belt);
    GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>()->ReferenceResolution = {float(kSize), float(kSize)};
    GameObject* panel = UiRect(canvasObj->GetTransform(), {0, 0, 120, 60});
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* bar = UiRect(panel->GetTransform(), {0, 0, 120, 10})->AddComponent<Image>();
    bar->Type = Image::ImageType::Filled;
    bar->Method = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.3f);
    auto* label = UiRect(panel->GetTransform(), {0, 10, 120, 50})->AddComponent<Label>();
    label->SetText("Level 1");
    label->FontSize = 24;
    auto* icon = UiRect(canvasObj->GetTransform(), {150, 150, 40, 40})->AddComponent<Image>();
    icon->SetSprite(PictureOf(stripes));
    auto red = std::make_shared<Texture>(1, 1);
    red->SetPixel(0, 0, Color(1, 0, 0));

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a box tweened to a stop", [&] { Tweens::LocalMoveX(box, 1.5f, 0.25f); }},
        {"a material's colour", [&] { grey->Color = Color(0.5f, 0.7f, 0.9f); }},
        {"a texture scrolled",
         [&] {
             belt->MainTextureOffset = {0.25f, 0};
         }},
        {"a texture stretched",
         [&] {
             belt->MainTextureScale = {0.5f, 1};
         }},
        {"a text", [&] { label->SetText("Level 22"); }},
        {"a text aligned to its right", [&] { label->Alignment = TextAlignment::MiddleRight; }},
        {"a bar filled", [&] { bar->SetFillAmount(0.8f); }},
        {"an image's picture", [&] { icon->SetSprite(PictureOf(red)); }},
        {"an image's colour", [&] { icon->SetColor(Color(0.3f, 1, 0.3f)); }},
        {"a panel faded by a tween",
         [&] {
             Tweens::To<float>(
                 group, [group] { return group->Alpha; }, [group](float a) { group->Alpha = a; }, 0.4f,
                 0.25f);
         }},
        {"the camera moved",
         [&] {
             m_camera->GetTransform()->SetPosition({1, 10, 0});
         }},
        {"a box switched off", [&] { box->GetGameObject()->SetActive(false); }},
    };
    for (int i = 0; i < 5; ++i)
        m_world->Frame(1.0 / 60.0);
    std::vector<uint8_t> before = gl::ReadPixels(m_target.Target());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int i = 0; i < 30; ++i) // past the end of every tween
            m_world->Frame(1.0 / 60.0);
        const uint64_t skipped = Redraw::FramesSkipped();
        for (int i = 0; i < 5; ++i)
            m_world->Frame(1.0 / 60.0);
        ASSERT_EQ(Redraw::FramesSkipped() - skipped, 5u) << "the scene has come to rest";
        const std::vector<uint8_t> shown = gl::ReadPixels(m_target.Target());
        EXPECT_NE(shown, before) << "the change shows";
        // Drawn again now by the same renderer: a fresh one lays its glyph atlas out in another
        // order, which moves text edges by a few levels.
        m_renderer.Render(m_world->GetScene(), m_target.Target());
        EXPECT_EQ(shown, gl::ReadPixels(m_target.Target()));
        before = shown;
    }
}

// A context that is lost takes every object in it along: what the renderer made before must not be
// used again, and the frame after the context is back must be what a new renderer draws. The test
// plays the context's part: it deletes every name the context could have handed out.
TEST_F(RendererSceneTest, AfterALostContextEveryObjectIsMadeAgainAndTheFrameIsANewRenderersPicture) {
    RUN_ON_A_DISPLAY();
    auto& render = m_world->AddSystem<gl::RenderSystem>(m_renderer, [this] { return m_target.Target(); });
    auto grey = Material::Create(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f));
    Box("ground", {0, -0.1f, 0}, {10, 0.2f, 10}, grey);
    auto checks = Material::Create(ShaderKind::Lit, Color::White());
    checks->MainTexture = TextureMaker::Checker(8, 8, Color(1, 0.5f, 0), Color(0, 0.3f, 1), 4, 4);
    Transform* box = Box("box", {-3, 1, -2}, {2, 2, 2}, checks)->GetGameObject()->GetTransform();
    GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>()->ReferenceResolution = {float(kSize), float(kSize)};
    auto* icon = UiRect(canvasObj->GetTransform(), {150, 150, 40, 40})->AddComponent<Image>();
    icon->SetSprite(PictureOf(TextureMaker::Checker(4, 4, Color(1, 1, 0), Color(1, 0, 1), 2, 2)));
    auto* label = UiRect(canvasObj->GetTransform(), {0, 0, 150, 40})->AddComponent<Label>();
    label->SetText("<b>Level 7</b>");
    label->FontSize = 28;

    // The scene below the target's size is drawn into a target of the renderer's own.
    for (const float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        m_renderer.RenderScale = scale;
        Redraw::Request();
        m_world->Frame(1.0 / 60.0);
        ASSERT_TRUE(render.Drew());
        const std::vector<uint8_t> before = gl::ReadPixels(m_target.Target());

        m_renderer.ContextLost();
        EXPECT_FALSE(m_renderer.Ready());
        // The game plays on while the context is gone, and draws nothing.
        Tweens::LocalMoveX(box, box->LocalPosition().x + 3, 0.2f);
        for (int i = 0; i < 20; ++i) {
            m_world->Frame(1.0 / 60.0);
            EXPECT_FALSE(render.Drew()) << "frame " << i;
        }
        m_renderer.Render(m_world->GetScene(), m_target.Target()); // asked directly, it draws nothing either
        EXPECT_EQ(gl::ReadPixels(m_target.Target()), before) << "no GL call while the context is lost";
        for (GLuint name = 1; name < 4096; ++name) {
            gl::glDeleteTextures(1, &name);
            gl::glDeleteBuffers(1, &name);
            gl::glDeleteVertexArrays(1, &name);
            gl::glDeleteFramebuffers(1, &name);
            gl::glDeleteRenderbuffers(1, &name);
            gl::glDeleteProgram(name);
            gl::glDeleteShader(name);
        }
        while (gl::glGetError() != GL_NO_ERROR) {
        }
        std::string why;
        ASSERT_TRUE(m_target.Create(kSize, kSize, why)) << why; // the page's canvas comes back empty
        ASSERT_TRUE(m_renderer.ContextRestored(why)) << why;
        m_world->Frame(1.0 / 60.0);
        ASSERT_TRUE(render.Drew()) << "the frame after the restore is drawn, though nothing moved";
        EXPECT_EQ(gl::glGetError(), GLenum(GL_NO_ERROR));
        const std::vector<uint8_t> restored = gl::ReadPixels(m_target.Target());
        EXPECT_NE(restored, before) << "the box moved on while the context was lost";

        gl::GlRenderer fresh;
        ASSERT_TRUE(fresh.Init(m_window.Flavour(), why)) << why;
        ASSERT_TRUE(fresh.LoadFont(gl::FontFace::Regular, FindFont("DejaVuSans.ttf")));
        fresh.RenderScale = scale;
        fresh.Render(m_world->GetScene(), m_target.Target());
        EXPECT_EQ(restored, gl::ReadPixels(m_target.Target()));
    }
}

} // namespace
} // namespace bp::platform
