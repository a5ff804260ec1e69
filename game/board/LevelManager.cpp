#include "game/board/LevelManager.h"

#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace bp {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower needs a value in the range of unsigned char; a negative char would be undefined
    // behaviour.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Numbers past 32 bits are held at the nearest end (never wrapped, never cast out of range).
int32_t AsInt(const nlohmann::json& v) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Unsigned is tested first because the library also reports unsigned values as integers.
    // 3000000000 becomes 2147483647.
    if (v.is_number_unsigned()) return static_cast<int32_t>(std::min<uint64_t>(v.get<uint64_t>(), hi));
    if (v.is_number_integer()) return static_cast<int32_t>(std::clamp<int64_t>(v.get<int64_t>(), lo, hi));
    if (v.is_number()) {
        double d = v.get<double>();
        // clamp lets NaN through, and casting NaN to an integer is undefined.
        if (std::isnan(d)) return 0;
        return static_cast<int32_t>(std::clamp(d, double(lo), double(hi)));
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return 0;
}

bool AsBool(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return false;
}

// Parsed layouts, keyed by the text asset they came from: an overridden text is parsed afresh.
struct LayoutCache {
    // Held weakly, so the cache does not keep the text alive; the parsed level is held for good or
    // until it is replaced.
    std::weak_ptr<engine::TextAsset> text;
    std::shared_ptr<LevelData> level;
};
std::map<std::string, LayoutCache>& Cache() {
    static std::map<std::string, LayoutCache> cache;
    return cache;
}

} // namespace

std::vector<StageInfo> LevelManager::ParseTable(const nlohmann::json& json, std::string_view source) {
    if (!json.is_array())
        throw engine::AssetError(std::string(source), "the level table is not a JSON array");
    std::vector<StageInfo> rows;
    rows.reserve(json.size());
    for (const auto& obj : json) {
        StageInfo row;
        // An entry that is not an object still adds a default row, so the rows after it keep their
        // index and thus their level.
        if (obj.is_object())
            for (auto it = obj.begin(); it != obj.end(); ++it) {
                std::string key = Lower(it.key());
                if (key == "stageid")
                    row.StageId = AsInt(it.value());
                else if (key == "point")
                    row.Point = AsInt(it.value());
                else if (key == "parking")
                    row.Parking = AsInt(it.value());
                else if (key == "doublereward")
                    row.DoubleReward = AsBool(it.value());
            }
        rows.push_back(row);
    }
    return rows;
}

void LevelManager::Init() {
    // Assigned only once loading and parsing have succeeded, so an exception leaves the previous
    // list in place.
    StageList = ParseTable(engine::LoadJson(TablePath), TablePath);
}

StageInfo LevelManager::GetStageInfo(int level) const {
    if (StageList.empty()) return {};
    size_t i = level < 1 ? 0 : static_cast<size_t>(level - 1);
    return StageList[std::min(i, StageList.size() - 1)];
}

std::string LevelManager::LayoutPath(int level) {
    // Level 116 gives 115 % 115 = 0, the same as level 1. Level 0 gives −1, since C++ keeps the
    // dividend's sign, and the next line lifts it to 114.
    int index = (level - 1) % LayoutCount;
    if (index < 0) index += LayoutCount;
    return "StageData2/Standard_" + std::to_string(index);
}

std::shared_ptr<LevelData> LevelManager::GetLevelData(int level) const {
    std::string path = LayoutPath(level);
    std::shared_ptr<engine::TextAsset> text = engine::Resources::LoadText(path);
    if (!text) return nullptr;
    LayoutCache& entry = Cache()[path];
    if (entry.level && entry.text.lock() == text) return entry.level;
    entry.level = ParseLevelData(text->Text, text->File.empty() ? path : text->File);
    entry.text = text;
    return entry.level;
}

} // namespace bp
