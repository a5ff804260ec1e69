#pragma once
// The car skin catalogue: the rows of the skin table, the skins the player has unlocked, the skin
// in use and the last parking picture earned, kept in the settings store.

#include "framework/attributes/IntAttrValue.h"
#include "framework/attributes/IntListAttrValue.h"
#include "game/progress/CarSkinInfo.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

namespace bp {

class SkinManager {
public:
    static constexpr const char* TablePath = "Table/skin.0.json";

    // Shared with the shop, which reads each row's IsUnlock.
    std::vector<std::shared_ptr<CarSkinInfo>> SkinList;
    IntAttrValue CurrentSkinId;
    IntListAttrValue UnlockedSkin;
    IntAttrValue CurrentParking;

    SkinManager();

    // Loads the table and the stored state; a missing or malformed table throws engine::AssetError.
    void Init();

    CarSkinInfo* GetSkinInfo(int id) const;
    CarSkinInfo* GetCurrSkinInfo() const { return GetSkinInfo(CurrentSkinId.Value()); }
    // Records the unlock (a repeat too) without changing the skin in use.
    void UnlockSkin(int skinId);

    bool HasVideoRewardSkin() const { return HasLockedSkin(); }
    bool HasChestRewardSkin() const { return HasLockedSkin(); }
    // A locked row drawn uniformly; null when every row is unlocked.
    CarSkinInfo* GetRandVideoRewardSkin() const { return RandomLockedSkin(); }
    CarSkinInfo* GetRandChestRewardSkin() const { return RandomLockedSkin(); }

    // The table's JSON form; a member that is missing leaves its field at its zero value.
    static std::vector<std::shared_ptr<CarSkinInfo>> ParseTable(const nlohmann::json& json,
                                                                std::string_view sourceName);

private:
    bool HasLockedSkin() const;
    CarSkinInfo* RandomLockedSkin() const;
};

} // namespace bp
