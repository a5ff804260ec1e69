/*
 * Builds the skin rows from JSON, overlays the stored unlocks on them and answers lookups and
 * random draws. Init has to run before the queries are of use, since it fills SkinList and then
 * marks the unlocked rows. From then on an unlock is written twice, to the stored list and to the
 * row's IsUnlock flag, and the locked-skin queries read the flag.
 */
#include "game/progress/SkinManager.h"

#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "framework/utils/RandomTools.h"
#include "game/progress/AttrName.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace bp {

std::shared_ptr<const engine::Sprite> CarSkinInfo::GetIconprite() const {
    return engine::Resources::Load<engine::Sprite>("CarSkinIcon/" + Icon);
}

engine::TemplateRef CarSkinInfo::GetPrefab() const {
    return engine::Resources::Load<engine::Template>("cars/" + Prefab);
}

SkinManager::SkinManager()
    : CurrentSkinId(AttrName::CurrentSkinId, 1), UnlockedSkin(AttrName::UnlockedSkin, ""),
      CurrentParking("CurrentParking", 0) {}

namespace {

// A missing member or one of the wrong type gives the zero value instead of an error. A bool also
// accepts numbers, so 1 is true and 0 is false, while an int field given 3.0 reads as 0.
template <class T> T Member(const nlohmann::json& row, const char* name) {
    auto it = row.find(name);
    if (it == row.end()) return T{};
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : std::string{};
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->template get<bool>();
        return it->is_number() && it->template get<double>() != 0;
    } else {
        if (it->is_number_integer()) {
            auto v = it->template get<int64_t>();
            // Values outside 32 bits become 0 instead of wrapping, so 3000000000 reads as 0.
            return v < INT32_MIN || v > INT32_MAX ? T{} : static_cast<T>(v);
        }
        return T{};
    }
}

} // namespace

std::vector<std::shared_ptr<CarSkinInfo>> SkinManager::ParseTable(const nlohmann::json& json,
                                                                  std::string_view source) {
    if (!json.is_array()) throw engine::AssetError(std::string(source), "the skin table is not a JSON array");
    std::vector<std::shared_ptr<CarSkinInfo>> rows;
    rows.reserve(json.size());
    for (const auto& obj : json) {
        auto row = std::make_shared<CarSkinInfo>();
        if (obj.is_object()) {
            row->SkinId = Member<int32_t>(obj, "SkinId");
            row->Prefab = Member<std::string>(obj, "Prefab");
            row->Path = Member<std::string>(obj, "Path");
            row->Icon = Member<std::string>(obj, "Icon");
            row->Invaild = Member<bool>(obj, "Invaild");
            row->IsUnlock = Member<bool>(obj, "IsUnlock");
        }
        // An element that is not an object still adds a default row, which keeps list positions
        // equal to table positions.
        rows.push_back(std::move(row));
    }
    return rows;
}

void SkinManager::Init() {
    CurrentParking.Init();
    SkinList = ParseTable(engine::LoadJson(TablePath), TablePath);
    UnlockedSkin.Init();
    const std::vector<int32_t>& unlocked = UnlockedSkin.Value();
    for (size_t i = 0; i < SkinList.size(); ++i) {
        CarSkinInfo& row = *SkinList[i];
        row.Init();
        // The first row is unlocked by position, whatever its id, so a player with no stored
        // unlocks still has a car.
        if (i == 0 || std::find(unlocked.begin(), unlocked.end(), row.SkinId) != unlocked.end())
            row.IsUnlock = true;
    }
    CurrentSkinId.Init();
    // Raises a stored id of 0 or below to 1; larger ids are kept even if no row has them.
    CurrentSkinId.SetValue(std::max(CurrentSkinId.Value(), 1));
}

CarSkinInfo* SkinManager::GetSkinInfo(int id) const {
    for (const auto& row : SkinList)
        if (row->SkinId == id) return row.get();
    return nullptr;
}

void SkinManager::UnlockSkin(int skinId) {
    // An id without a row is still recorded in the stored list, and no flag changes.
    UnlockedSkin.Add(skinId);
    if (CarSkinInfo* row = GetSkinInfo(skinId)) row->IsUnlock = true;
}

bool SkinManager::HasLockedSkin() const {
    return std::any_of(SkinList.begin(), SkinList.end(), [](const auto& row) { return !row->IsUnlock; });
}

CarSkinInfo* SkinManager::RandomLockedSkin() const {
    // The pointers refer to rows held by SkinList, so a drawn row should not be kept across
    // another Init, which replaces that list.
    std::vector<CarSkinInfo*> locked;
    for (const auto& row : SkinList)
        if (!row->IsUnlock) locked.push_back(row.get());
    if (locked.empty()) return nullptr;
    return RandomTools::PickRandomOne(locked);
}

} // namespace bp
