#pragma once
// The shop's small 3D view: every frame the panel is shown, the models under `Root` are drawn
// from the `Eye` transform (a camera looking along its +z) into a picture that `Screen` shows.
// The models' own renderers are switched off, so the scene's cameras never draw them.

#include "app/art/SoftRaster.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>

namespace bp::app {

class CarView : public engine::Component {
public:
    engine::Ref<engine::Transform> Eye;
    engine::Ref<engine::Transform> Root;
    engine::Ref<engine::Image> Screen;
    int Width = 320, Height = 200;
    float FieldOfView = 30;
    engine::Color Background = engine::Color::Hex(0xDDE8F0);

    CarView();
    // The picture drawn last; its texture's version rises with every frame drawn.
    const std::shared_ptr<engine::Texture>& Picture() const { return m_texture; }
    // Draws now (LateUpdate calls it while the screen is shown).
    void Draw();

protected:
    void LateUpdate() override;

private:
    SoftRaster m_raster;
    std::shared_ptr<engine::Texture> m_texture;
    std::shared_ptr<engine::Sprite> m_sprite;
};

} // namespace bp::app
