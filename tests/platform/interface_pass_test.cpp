// The GL renderer's interface pass: a frame's canvases go to the GPU in one upload and are drawn
// in one call for each run of graphics sharing a picture and a clip.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "tests/platform/RendererFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace bp::platform {
namespace {

using InterfacePassTest = RendererFixture;

TEST_F(InterfacePassTest, TheInterfaceGoesUpInOneUploadAndDrawsOnceForEachRunOfAPicture) {
    RUN_ON_A_DISPLAY();
    Box("box", {0, 0, 0}, {2, 1, 2}, Material::Create(ShaderKind::Unlit, Color(1, 0, 0)));
    Draw();
    Draw(); // the shadow map stays from the first frame
    const int sceneDraws = m_renderer.Stats().DrawCalls;
    EXPECT_EQ(m_renderer.Stats().Uploads, 0) << "no interface, nothing streamed";

    auto blue = std::make_shared<Texture>(2, 2, Color(0, 0, 1, 1));
    auto green = std::make_shared<Texture>(2, 2, Color(0, 1, 0, 1));
    enum class G { Blue, Green, Text, Plain, Unfilled, MaskedBlue };
    struct Row {
        const char* what;
        std::vector<G> graphics;
        int draws;
    };
    const Row rows[] = {
        {"one picture's images in a row", {G::Blue, G::Blue, G::Blue}, 1},
        {"pictures taking turns", {G::Blue, G::Green, G::Blue}, 3},
        {"text between two images of one picture", {G::Blue, G::Text, G::Text, G::Blue}, 3},
        {"images with no picture share the white one", {G::Plain, G::Plain}, 1},
        {"a graphic with nothing to show does not split a run", {G::Blue, G::Unfilled, G::Blue}, 1},
        {"a mask's clip starts a run of its own", {G::Blue, G::MaskedBlue, G::Blue}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* canvasObj = m_world->GetScene().CreateObject("Canvas");
        canvasObj->AddComponent<Canvas>()->ReferenceResolution = {float(kSize), float(kSize)};
        float x = 0;
        for (G g : row.graphics) {
            Transform* parent = canvasObj->GetTransform();
            if (g == G::MaskedBlue) {
                GameObject* view = UiRect(parent, {0, 0, 100, 100});
                view->AddComponent<RectMask>();
                parent = view->GetTransform();
            }
            GameObject* obj = UiRect(parent, {x, 10, 30, 30});
            x += 35;
            if (g == G::Text) {
                auto* label = obj->AddComponent<Label>();
                label->SetText("Ab");
                label->FontSize = 20;
                continue;
            }
            auto* image = obj->AddComponent<Image>();
            if (g == G::Blue || g == G::MaskedBlue) image->SetSprite(PictureOf(blue));
            if (g == G::Green || g == G::Unfilled) image->SetSprite(PictureOf(green));
            if (g == G::Unfilled) {
                image->Type = Image::ImageType::Filled;
                image->SetFillAmount(0);
            }
        }
        Draw();
        EXPECT_EQ(m_renderer.Stats().DrawCalls - sceneDraws, row.draws);
        EXPECT_EQ(m_renderer.Stats().Uploads, 1);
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

} // namespace
} // namespace bp::platform
