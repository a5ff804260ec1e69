/*
 * Creates the root in its parent's scene, or the current one without a parent, and runs the
 * builder inside a batch, so copies nested in it wake together with the outermost.
 */
#include "engine/core/Template.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject* Template::Instantiate(Transform* parent) const {
    Scene* scene = parent ? parent->GetGameObject()->GetScene() : Scene::Current();
    scene->BeginBatch();
    GameObject* root =
        m_rect ? scene->CreateObject<RectTransform>(m_name, parent) : scene->CreateObject(m_name, parent);
    if (m_build) m_build(*root);
    scene->EndBatch();
    return root;
}

} // namespace engine
