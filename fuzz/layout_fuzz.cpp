// The layout reader: any text is a layout or one LayoutError, and the game's reader, the tools'
// reader and the rules model agree on which.
#include "engine/resources/AssetError.h"
#include "game/board/LevelData.h"
#include "levelformat/LayoutFormat.h"
#include "rules/Board.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bool formatAccepts = true, gameAccepts = true;
    try {
        bp::levelformat::LevelData layout = bp::levelformat::ParseLayout(text);
        bp::levelformat::Validate(layout);
        bp::rules::Board board(layout); // a layout the format takes, the model takes too
    } catch (const bp::levelformat::LayoutError&) {
        formatAccepts = false;
    }
    try {
        bp::ParseLevelData(text, "fuzz");
    } catch (const engine::AssetError&) {
        gameAccepts = false;
    }
    if (formatAccepts != gameAccepts) std::abort();
    return 0;
}
