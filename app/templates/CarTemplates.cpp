#include "app/templates/CarTemplates.h"

#include "app/art/CarArt.h"
#include "app/art/MeshPicture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/progress/SkinManager.h"

#include <map>
#include <string>
#include <vector>

namespace bp::app {

using namespace engine;

namespace {

constexpr int kIconWidth = 160, kIconHeight = 120;

std::shared_ptr<Material> CarMaterial() {
    // One material serves the whole collection, so a change to it shows on the cars already built
    // too.
    static const std::shared_ptr<Material> material =
        Material::Create(ShaderKind::Lit, Color::White(), "Car");
    return material;
}

std::shared_ptr<Sprite> CarIcon(int skinId, const std::string& name) {
    static std::map<int, std::shared_ptr<Sprite>> icons;
    // Pictures are cached by skin id, so a second request for an id returns the first sprite,
    // which keeps the name it was first given.
    auto& icon = icons[skinId];
    if (!icon) {
        icon = std::make_shared<Sprite>();
        icon->Name = name;
        auto texture = DrawMeshPicture(*CarMesh(skinId), kIconWidth, kIconHeight);
        texture->Name = name;
        texture->Wrap = TextureWrap::Clamp;
        icon->SourceTexture = texture;
        icon->TextureRect = {0, 0, float(kIconWidth), float(kIconHeight)};
    }
    return icon;
}

} // namespace

std::vector<std::string> RegisterCarTemplates() {
    std::vector<std::string> icons;
    auto rows = SkinManager::ParseTable(LoadJson(SkinManager::TablePath), SkinManager::TablePath);
    for (const auto& row : rows) {
        const int id = row->SkinId;
        if (!row->Prefab.empty())
            Resources::Register<Template>(
                "cars/" + row->Prefab, std::make_shared<Template>(row->Prefab, [id](GameObject& root) {
                    GameObject* model = root.GetScene()->CreateObject("Model", root.GetTransform());
                    auto* r = model->AddComponent<MeshRenderer>();
                    r->Mesh = CarMesh(id);
                    r->SetSharedMaterials({CarMaterial()});
                }));
        if (!row->Icon.empty()) {
            icons.push_back("CarSkinIcon/" + row->Icon);
            Resources::RegisterLazy<Sprite>(icons.back(),
                                            [id, name = row->Icon] { return CarIcon(id, name); });
        }
    }
    return icons;
}

} // namespace bp::app
