/*
 * Draws the models on the CPU in LateUpdate, after the frame's ordinary updates, and passes the
 * pixels through a texture and a sprite to the UI image. Draw can also be called directly, and
 * does nothing until both Eye and Root are set.
 */
#include "app/art/CarView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

namespace bp::app {

using engine::Matrix4x4;

CarView::CarView() : m_raster(Width, Height) {}

void CarView::LateUpdate() {
    if (Screen && Screen->IsActiveAndEnabled()) Draw();
}

void CarView::Draw() {
    if (!Eye || !Root) return;
    if (m_raster.Width() != Width || m_raster.Height() != Height) m_raster = SoftRaster(Width, Height);
    m_raster.Clear(Background);
    // The scene's camera convention: the eye looks along its +z, camera space along -z.
    const engine::Transform* eye = Eye.Get();
    // With the z flip, a point 5 units ahead of the eye lands at z = -5 in camera space.
    const Matrix4x4 view = Matrix4x4::TRS(eye->Position(), eye->Rotation(), {1, 1, -1}).Inverse();
    const Matrix4x4 projection =
        Matrix4x4::Perspective(FieldOfView, float(Width) / float(Height), 0.1f, 100.f);
    const Matrix4x4 viewProjection = projection * view;
    for (engine::MeshRenderer* r : Root->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        // Repeated on each draw, so models added under Root later are switched off too. The raster
        // reads mesh and transform directly and doesn't need the renderer enabled.
        r->SetEnabled(false);
        if (r->Mesh)
            m_raster.Draw(*r->Mesh, r->GetTransform()->LocalToWorldMatrix(), viewProjection,
                          {-0.4f, 0.9f, -0.5f});
    }
    if (!m_texture || m_texture->Width() != Width || m_texture->Height() != Height) {
        m_texture = std::make_shared<engine::Texture>(Width, Height);
        m_texture->Name = "car view";
        m_texture->Wrap = engine::TextureWrap::Clamp;
        m_texture->Mipmaps = false;
        m_sprite = std::make_shared<engine::Sprite>();
        m_sprite->Name = "car view";
        m_sprite->SourceTexture = m_texture;
        m_sprite->TextureRect = {0, 0, float(Width), float(Height)};
    }
    m_texture->SetPixels(m_raster.Pixels());
    // A resize makes a new sprite, which this comparison then hands to the image.
    if (Screen && Screen->GetSprite() != m_sprite) Screen->SetSprite(m_sprite);
}

} // namespace bp::app
