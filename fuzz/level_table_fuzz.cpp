// The level table: any text is a table or one AssetError, and a table answers every level.
#include "engine/resources/AssetError.h"
#include "engine/resources/Json.h"
#include "game/board/LevelManager.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        bp::LevelManager manager;
        manager.StageList = bp::LevelManager::ParseTable(engine::ParseJson(text, "fuzz"), "fuzz");
        for (int level : {-2147483647 - 1, -1, 0, 1, 2, 115, 116, 2147483647})
            manager.GetStageInfo(level);
    } catch (const engine::AssetError&) {
    }
    return 0;
}
