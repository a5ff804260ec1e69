#include "game/board/LevelData.h"

#include "engine/resources/AssetError.h"
#include "engine/resources/Json.h"

namespace bp {

std::shared_ptr<LevelData> LevelDataFromJson(const nlohmann::json& root, std::string_view source) {
    try {
        return std::make_shared<LevelData>(levelformat::ReadLayout(root));
    } catch (const levelformat::LayoutError& e) {
        throw engine::AssetError(std::string(source), e.what());
    }
}

std::shared_ptr<LevelData> ParseLevelData(std::string_view text, std::string_view source) {
    if (text.size() > levelformat::kMaxFileBytes)
        throw engine::AssetError(std::string(source), "the layout is " + std::to_string(text.size()) +
                                                          " bytes; expected at most " +
                                                          std::to_string(levelformat::kMaxFileBytes));
    return LevelDataFromJson(engine::ParseJson(text, source), source);
}

} // namespace bp
