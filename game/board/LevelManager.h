#pragma once
// The level table (one StageInfo row per level) and the layouts by level number: layouts repeat
// in a cycle of 115 from level 116 on, and the last table row serves every level past the table.

#include "game/board/LevelData.h"

#include <memory>
#include <string>
#include <vector>

namespace bp {

struct StageInfo {
    int32_t StageId = 0;
    int32_t Point = 0;
    int32_t Parking = 0;
    bool DoubleReward = false;
};

class LevelManager {
public:
    static constexpr int LayoutCount = 115;
    static constexpr const char* TablePath = "Table/level.0.json";

    std::vector<StageInfo> StageList;

    // Reads the level table; a missing or malformed table throws engine::AssetError.
    void Init();
    // Row level − 1, or the last row past the end of the table (a default row for an empty table).
    StageInfo GetStageInfo(int level) const;
    // The layout of a level, or null when no layout asset exists at its path.
    std::shared_ptr<LevelData> GetLevelData(int level) const;
    // "StageData2/Standard_{(level − 1) mod 115}".
    static std::string LayoutPath(int level);

    // The table's JSON form: keys matched to field names regardless of letter case.
    static std::vector<StageInfo> ParseTable(const nlohmann::json& json, std::string_view sourceName);
};

} // namespace bp
