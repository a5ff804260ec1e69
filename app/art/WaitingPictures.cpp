#include "app/art/WaitingPictures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace bp::app {

namespace {
const engine::Texture* Waiting(const engine::Image* image) {
    if (!image || !image->GetSprite()) return nullptr;
    const engine::Texture* texture = image->GetSprite()->SourceTexture.get();
    return texture && !texture->Made() ? texture : nullptr;
}
} // namespace

void DrawPicturesUnder(const engine::GameObject& root) {
    for (const engine::Image* image : root.GetComponentsInChildren<engine::Image>(true))
        if (const engine::Texture* texture = Waiting(image)) texture->Make();
}

bool DrawNextWaitingPicture(const engine::Scene& scene) {
    for (const engine::Graphic* graphic : engine::Graphic::All(&scene)) {
        const engine::Texture* texture = Waiting(dynamic_cast<const engine::Image*>(graphic));
        if (!texture) continue;
        texture->Make();
        return true;
    }
    return false;
}

} // namespace bp::app
