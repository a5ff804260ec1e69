#pragma once
// One row of the skin table: a car skin's id, the names of its car template and icon, and
// whether the player owns it.

#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bp {

struct CarSkinInfo {
    int32_t SkinId = 0;
    std::string Prefab; // template "cars/<Prefab>"
    std::string Path;   // carried in the table, read by nothing
    std::string Icon;   // picture "CarSkinIcon/<Icon>"
    bool Invaild = false;
    bool IsUnlock = false;

    void Init() {}
    // Loaded through the resources on every call.
    std::shared_ptr<const engine::Sprite> GetIconprite() const;
    engine::TemplateRef GetPrefab() const;
};

} // namespace bp
