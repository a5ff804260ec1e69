// The GL renderer's interface pass: a frame's canvases go to the GPU in one upload and are drawn
// in one call for each run of graphics sharing a picture and a clip (a graphic joins an earlier
// run when nothing drawn since lies under it); at a render scale they are
// kept in a layer of their own, drawn again only when what they show changed.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "tests/platform/RendererFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace bp::platform {
namespace {

class InterfacePassTest : public RendererFixture {
protected:
    // The largest difference of any channel between two pictures of one size, in levels of 255.
    static int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        EXPECT_EQ(a.size(), b.size());
        int largest = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
        return largest;
    }

    // The same frame drawn again with the interface straight over the stretched scene.
    std::vector<uint8_t> DrawnStraight(const gl::RenderTarget& target) {
        m_renderer.InterfaceLayer = false;
        m_renderer.Render(m_world->GetScene(), target);
        m_renderer.InterfaceLayer = true;
        return gl::ReadPixels(target);
    }
};

TEST_F(InterfacePassTest,
       TheInterfaceGoesUpInOneUploadAndDrawsOnceForEachRunOfAPictureInItsOrderWhereItOverlaps) {
    RUN_ON_A_DISPLAY();
    Box("box", {0, 0, 0}, {2, 1, 2}, Material::Create(ShaderKind::Unlit, Color(1, 0, 0)));
    Draw();
    Draw(); // the shadow map stays from the first frame
    const int sceneDraws = m_renderer.Stats().DrawCalls;
    EXPECT_EQ(m_renderer.Stats().Uploads, 0) << "no interface, nothing streamed";

    const Color colours[] = {Color(0, 0, 1), Color(0, 1, 0), Color(1, 0, 0), Color(1, 1, 0), Color(1, 0, 1)};
    std::vector<std::shared_ptr<Texture>> pictures;
    for (const Color& c : colours)
        pictures.push_back(std::make_shared<Texture>(2, 2, c));
    // One graphic a letter, in drawing order: '0' to '4' an image of that picture, 't' a text, 'w'
    // an image with no picture (white), 'u' an image of picture 1 filled to nothing, 'm' an image of
    // picture 0 under a mask. Each at its place, a digit from the left: side by side when none.
    struct Row {
        const char* what;
        std::string graphics, places;
        int draws;
    };
    const Row rows[] = {
        {"one picture's images in a row", "000", "", 1},
        {"pictures taking turns side by side", "010", "", 2},
        {"pictures taking turns one over the other", "010", "000", 3},
        {"buttons: a panel, an icon and a text each", "1t21t21t2", "", 3},
        {"the same stacked", "1t21t2", "000000", 6},
        {"a run grown beside, then covered there", "1001", "5022", 3},
        {"text between images", "0tt0", "", 2},
        {"images with no picture share the white one", "w0w", "", 2},
        {"a graphic with nothing to show", "0u0", "", 1},
        {"five pictures", "01234", "", 5},
        {"a mask's clip keeps a run of its own", "0m0", "", 2},
        {"a mask's clip over the run", "0m0", "000", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
        canvasObj->AddComponent<Canvas>()->ReferenceResolution = {float(kSize), float(kSize)};
        auto placeOf = [&](size_t i) { return row.places.empty() ? int(i) : row.places[i] - '0'; };
        for (size_t i = 0; i < row.graphics.size(); ++i) {
            const char g = row.graphics[i];
            Transform* parent = canvasObj->GetTransform();
            if (g == 'm') {
                GameObject* view = UiRect(parent, {0, 0, 100, 100});
                view->AddComponent<RectMask>();
                parent = view->GetTransform();
            }
            GameObject* obj = UiRect(parent, {21 * float(placeOf(i)), 10, 18, 28});
            if (g == 't') {
                auto* label = obj->AddComponent<Label>();
                label->SetText("A");
                label->FontSize = 14;
                continue;
            }
            auto* image = obj->AddComponent<Image>();
            if (g >= '0' && g <= '4') image->SetSprite(PictureOf(pictures[size_t(g - '0')]));
            if (g == 'm') image->SetSprite(PictureOf(pictures[0]));
            if (g == 'u') {
                image->SetSprite(PictureOf(pictures[1]));
                image->Type = Image::ImageType::Filled;
                image->SetFillAmount(0);
            }
        }
        Draw();
        EXPECT_EQ(m_renderer.Stats().DrawCalls - sceneDraws, row.draws);
        EXPECT_EQ(m_renderer.Stats().Uploads, 1);
        // Each place shows the picture of the last image there.
        for (size_t i = 0; i < row.graphics.size(); ++i) {
            const char g = row.graphics[i];
            bool covered = false;
            for (size_t later = i + 1; later < row.graphics.size(); ++later)
                covered = covered || placeOf(later) == placeOf(i);
            if (g == 't' || covered) continue;
            const Color expected = g == 'w'   ? Color(1, 1, 1)
                                   : g == 'u' ? Color(0.2f, 0.2f, 0.2f)
                                   : g == 'm' ? colours[0]
                                              : colours[size_t(g - '0')];
            const int x = 21 * placeOf(i) + 9;
            EXPECT_TRUE(Near(At(x, 24), expected)) << "graphic " << i << " (" << g << ")";
        }
        m_world->GetScene().DestroyImmediate(canvasObj);
    }

    // Canvases over the camera's picture and over everything are drawn apart, from one upload.
    for (bool onCamera : {true, false}) {
        GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
        auto* canvas = canvasObj->AddComponent<Canvas>();
        canvas->ReferenceResolution = {float(kSize), float(kSize)};
        if (onCamera) canvas->WorldCamera = m_camera;
        UiRect(canvasObj->GetTransform(), {0, 0, 20, 20})->AddComponent<Image>();
    }
    Draw();
    EXPECT_EQ(m_renderer.Stats().DrawCalls - sceneDraws, 2);
    EXPECT_EQ(m_renderer.Stats().Uploads, 1);
}

// The layer holds its colours times their alpha in 8 bits, and the stretched scene is not
// rounded to 8 bits before the interface goes over it: a pixel may differ by two levels of 255.
constexpr int kLayerRounding = 2;

TEST_F(InterfacePassTest, AtAScaleTheInterfaceLayerIsDrawnAgainOnlyWhenWhatItShowsChanged) {
    RUN_ON_A_DISPLAY();
    m_renderer.RenderScale = 0.5f;
    Transform* box = Box("box", {-3, 0, 0}, {3, 1, 3}, Material::Create(ShaderKind::Unlit, Color(1, 0, 0)))
                         ->GetGameObject()
                         ->GetTransform();
    GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>()->ReferenceResolution = {float(kSize), float(kSize)};
    Transform* root = canvasObj->GetTransform();
    // See-through panels, one over the other, across the box's way.
    auto* panel = UiRect(root, {0, 60, 200, 80})->AddComponent<Image>();
    panel->SetColor(Color(1, 1, 1, 0.5f));
    GameObject* card = UiRect(root, {50, 40, 100, 60});
    auto* group = card->AddComponent<CanvasGroup>();
    UiRect(card->GetTransform(), {0, 0, 100, 60})->AddComponent<Image>()->SetColor(Color(0, 0, 1, 0.4f));
    auto* label = UiRect(root, {0, 100, 200, 60})->AddComponent<Label>();
    label->SetText("Moves 3");
    label->FontSize = 30;
    label->SetColor(Color(1, 1, 0));
    auto stripes = std::make_shared<Texture>(4, 1);
    for (int x = 0; x < 4; ++x)
        stripes->SetPixel(x, 0, x % 2 ? Color(1, 1, 0) : Color(0, 0, 1));
    // Two pictures made alike: the same size and version, only their pixels differ.
    auto red = std::make_shared<Texture>(2, 2, Color(1, 0, 0, 1));
    auto green = std::make_shared<Texture>(2, 2, Color(0, 1, 0, 1));
    auto* icon = UiRect(root, {150, 150, 40, 40})->AddComponent<Image>();
    icon->SetSprite(PictureOf(red));
    auto* stripy = UiRect(root, {150, 100, 40, 40})->AddComponent<Image>();
    stripy->SetSprite(PictureOf(stripes));
    GameObject* view = UiRect(root, {0, 0, 80, 30});
    view->AddComponent<RectMask>();
    UiRect(view->GetTransform(), {0, 0, 200, 30})->AddComponent<Image>()->SetColor(Color(0, 1, 0, 0.7f));

    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawsTheInterface;
    };
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"the box moved",
         [&] {
             box->SetPosition({0, 0, 0});
         },
         false},
        {"the box moved on",
         [&] {
             box->SetPosition({3, 0, 1});
         },
         false},
        {"a label's text", [&] { label->SetText("Moves 4"); }, true},
        {"a label's colour", [&] { label->SetColor(Color(0, 1, 1)); }, true},
        {"an image's picture swapped", [&] { icon->SetSprite(PictureOf(green)); }, true},
        {"the picture's pixels", [&] { green->SetPixel(0, 0, Color(1, 0, 1)); }, true},
        {"a group faded", [&] { group->Alpha = 0.5f; }, true},
        // What it holds stays where it was, only its clip grows.
        {"a mask widened",
         [&] {
             static_cast<RectTransform*>(view->GetTransform())->Place({0, 0}, {0, 0}, {120, 30}, {0, 0});
         },
         true},
        {"the box moved under it all",
         [&] {
             box->SetPosition({-1, 0, 2});
         },
         false},
    };
    std::vector<uint8_t> before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Draw();
        EXPECT_EQ(m_renderer.Stats().InterfaceDraws > 0, step.drawsTheInterface);
        EXPECT_NE(m_pixels, before) << "the change shows";
        EXPECT_LE(LargestDifference(m_pixels, DrawnStraight(m_target.Target())), kLayerRounding);
        before = m_pixels;
        Draw(); // a frame at rest: the layer as it is
        EXPECT_EQ(m_renderer.Stats().InterfaceDraws, 0);
        EXPECT_TRUE(m_renderer.Stats().InterfaceLayered);
        EXPECT_EQ(m_pixels, before);
    }

    // A label whose colour changes frame after frame (an animation) is drawn straight over the
    // stretch from its second changed frame: 'L' the layer drawn again, 'S' the interface drawn
    // straight over, 'K' the layer kept as it is. Once at rest for a frame it goes back into it.
    std::string seen;
    for (int frame = 0; frame < 9; ++frame) {
        SCOPED_TRACE(frame);
        if (frame < 6) label->SetColor(Color(0.1f * float(frame + 1), 1, 0.5f));
        Draw();
        const gl::RenderStats& stats = m_renderer.Stats();
        seen += !stats.InterfaceLayered ? 'S' : stats.InterfaceDraws > 0 ? 'L' : 'K';
        EXPECT_LE(LargestDifference(m_pixels, DrawnStraight(m_target.Target())), kLayerRounding);
    }
    EXPECT_EQ(seen, "LSSSSSSLK");

    // A larger target: the layer is made again at its size.
    Device::SetScreenSize(240, 260);
    gl::OffscreenTarget larger;
    std::string why;
    ASSERT_TRUE(larger.Create(240, 260, why)) << why;
    // Beyond the old size (at 1.2 pixels a unit), where only a layer of the new size holds it.
    UiRect(root, {180, 175, 30, 20})->AddComponent<Image>()->SetColor(Color(1, 0.5f, 0));
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "resized" : "resized, then the box moved");
        if (!first) box->SetPosition({1, 0, -2});
        m_world->Frame(1.0 / 60.0);
        m_renderer.Render(m_world->GetScene(), larger.Target());
        EXPECT_EQ(m_renderer.Stats().InterfaceDraws > 0, first);
        const std::vector<uint8_t> layered = gl::ReadPixels(larger.Target());
        EXPECT_LE(LargestDifference(layered, DrawnStraight(larger.Target())), kLayerRounding);
    }
}

TEST_F(InterfacePassTest, AtAScaleTheLayerIsLaidOnlyOverTheTilesItsInterfaceTouches) {
    RUN_ON_A_DISPLAY();
    m_renderer.RenderScale = 0.5f;
    Transform* box = Box("box", {-3, 0, 0}, {4, 1, 4}, Material::Create(ShaderKind::Unlit, Color(1, 0, 0)))
                         ->GetGameObject()
                         ->GetTransform();
    GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>()->ReferenceResolution = {float(kSize), float(kSize)};
    Transform* root = canvasObj->GetTransform();
    // A bar along one edge, and a see-through icon and a label off the tiles' grid in the middle.
    UiRect(root, {0, 0, 200, 20})->AddComponent<Image>()->SetColor(Color(0.2f, 0.3f, 0.9f, 0.8f));
    UiRect(root, {93, 87, 13, 11})->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.5f));
    auto* label = UiRect(root, {37, 121, 60, 24})->AddComponent<Label>();
    label->SetText("Moves 3");
    label->FontSize = 20;
    label->SetColor(Color(1, 1, 0));
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "the box moved under it" : "the layer drawn");
        if (moved) box->SetPosition({2, 0, 1});
        Draw();
        const gl::RenderStats& stats = m_renderer.Stats();
        ASSERT_TRUE(stats.InterfaceLayered);
        // At least what the graphics cover, and well short of the whole target.
        EXPECT_GE(stats.LayerPixels, 200 * 20 + 13 * 11 + 60 * 24);
        EXPECT_LT(stats.LayerPixels, kSize * kSize / 3);
        EXPECT_LE(LargestDifference(m_pixels, DrawnStraight(m_target.Target())), kLayerRounding);
    }
}

} // namespace
} // namespace bp::platform
