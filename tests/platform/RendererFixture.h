#pragma once
// A GL renderer with a small scene of its own (an orthographic camera looking down at the xz
// plane), drawn into an offscreen target of kSize² and read back. Each test runs again in a child
// process (under xvfb-run when there is no display), so the GL driver's own allocations never
// count as this program's leaks: a test opens with RUN_ON_A_DISPLAY().

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Paths.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"
#include "support/ChildRun.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace bp::platform {

using namespace engine;

inline constexpr int kSize = 200;

inline constexpr const char* kChildVariable = "BLOCKPARK_RENDERER_TEST_CHILD";

inline bool IsChild() {
    return bp::testing::IsChildRun(kChildVariable);
}

class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsChild()) return;
        std::string why;
        WindowOptions options;
        options.Visible = false;
        options.Width = options.Height = 64;
        ASSERT_TRUE(m_window.Open(options, why)) << why;
        ASSERT_TRUE(m_renderer.Init(m_window.Flavour(), why)) << why;
        ASSERT_TRUE(m_renderer.LoadFont(gl::FontFace::Regular, FindFont("DejaVuSans.ttf")));
        ASSERT_TRUE(m_target.Create(kSize, kSize, why)) << why;
        Device::SetScreenSize(kSize, kSize);
        m_world = std::make_unique<World>();
        Scene& scene = m_world->GetScene();
        GameObject* cam = scene.CreateObject("Camera");
        m_camera = cam->AddComponent<Camera>();
        m_camera->Orthographic = true;
        m_camera->OrthographicSize = 5;
        m_camera->ClearColor = Color(0.2f, 0.2f, 0.2f, 1);
        // Looking down at the xz plane from above, +z up the screen.
        cam->GetTransform()->SetPosition({0, 10, 0});
        cam->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
    }

    // In the parent: runs this test again in a child process and takes its verdict.
    bool RunElsewhere() { return bp::testing::RanInAChild(kChildVariable, m_skipReason); }

    MeshRenderer* Box(const char* name, Vector3 position, Vector3 size, std::shared_ptr<Material> material) {
        GameObject* obj = m_world->GetScene().CreateObject(name);
        obj->GetTransform()->SetPosition(position);
        auto* r = obj->AddComponent<MeshRenderer>();
        r->Mesh = MeshBuilder().Box(size).Build(name);
        r->SetSharedMaterials({std::move(material)});
        return r;
    }

    GameObject* UiRect(Transform* parent, Rect r) {
        GameObject* obj = m_world->GetScene().CreateObject<RectTransform>("ui", parent);
        auto* rt = static_cast<RectTransform*>(obj->GetTransform());
        rt->Place({0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
        return obj;
    }

    // A sprite showing the whole of a texture.
    static std::shared_ptr<Sprite> PictureOf(std::shared_ptr<const Texture> texture) {
        auto sprite = std::make_shared<Sprite>();
        sprite->TextureRect = {0, 0, float(texture->Width()), float(texture->Height())};
        sprite->SourceTexture = std::move(texture);
        return sprite;
    }

    // The pixel at screen point (x, y), origin bottom-left.
    Color At(int x, int y) {
        const uint8_t* p = &m_pixels[(size_t(kSize - 1 - y) * kSize + size_t(x)) * 4];
        return Color(float(p[0]) / 255.f, float(p[1]) / 255.f, float(p[2]) / 255.f);
    }

    void Draw() {
        m_world->Frame(1.0 / 60.0);
        m_renderer.Render(m_world->GetScene(), m_target.Target());
        m_pixels = gl::ReadPixels(m_target.Target());
    }

    // The scene as a renderer that has drawn nothing before sees it: every shadow caster drawn
    // into a new shadow map.
    std::vector<uint8_t> DrawnAfresh(float shadowStrength = gl::LightSettings{}.ShadowStrength) {
        gl::GlRenderer fresh;
        std::string why;
        EXPECT_TRUE(fresh.Init(m_window.Flavour(), why)) << why;
        fresh.Light.ShadowStrength = shadowStrength;
        fresh.Render(m_world->GetScene(), m_target.Target());
        return gl::ReadPixels(m_target.Target());
    }

    static bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }

    DesktopWindow m_window;
    gl::GlRenderer m_renderer;
    gl::OffscreenTarget m_target;
    std::unique_ptr<World> m_world;
    Camera* m_camera = nullptr;
    std::vector<uint8_t> m_pixels;
    std::string m_skipReason;
};

#define RUN_ON_A_DISPLAY()                                                                                   \
    if (RunElsewhere()) {                                                                                    \
        if (!m_skipReason.empty()) GTEST_SKIP() << m_skipReason;                                             \
        return;                                                                                              \
    }

} // namespace bp::platform
