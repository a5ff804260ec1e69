#include "engine/resources/Json.h"

#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {

namespace {

// nlohmann's message starts "[json.exception.parse_error.101] parse error at line 2, column 3: ";
// keep only the reason after it, since the position is given in our own words.
std::string Reason(const std::string& what) {
    std::string reason = what;
    if (!reason.empty() && reason.front() == '[') {
        const size_t close = reason.find("] ");
        if (close != std::string::npos) reason.erase(0, close + 2);
    }
    if (reason.rfind("parse error", 0) == 0) {
        const size_t colon = reason.find(": ");
        if (colon != std::string::npos) reason.erase(0, colon + 2);
    }
    return reason;
}

} // namespace

nlohmann::json ParseJson(std::string_view text, std::string_view sourceName) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // error.byte counts the characters read, up to and including the one that failed (one past
        // the end when the text ended too soon).
        const size_t failed = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        const std::string_view before = text.substr(0, failed);
        const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
        const size_t lastNewline = before.rfind('\n');
        const size_t column = failed - (lastNewline == std::string_view::npos ? 0 : lastNewline + 1) + 1;
        throw AssetError(std::string(sourceName), "invalid JSON at line " + std::to_string(line) +
                                                      ", column " + std::to_string(column) + ": " +
                                                      Reason(error.what()));
    } catch (const nlohmann::json::exception& error) {
        throw AssetError(std::string(sourceName), std::string("invalid JSON: ") + Reason(error.what()));
    }
}

std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json LoadJson(std::string_view path) {
    if (!Resources::IsValidAssetPath(path))
        throw AssetError(std::string(path), "not an asset path (absolute, '..', backslash or NUL)");
    std::shared_ptr<TextAsset> asset = Resources::LoadText(path);
    if (!asset)
        throw AssetError(std::string(path), "missing asset (looked in '" + Resources::AssetRoot() + "')");
    return ParseJson(asset->Text, asset->File.empty() ? asset->Path : asset->File);
}

} // namespace engine
