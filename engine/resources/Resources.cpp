#include "engine/resources/Resources.h"

#include "engine/core/Log.h"
#include "fileio/SmallFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

using AssetMap = std::map<std::string, std::shared_ptr<void>, std::less<>>;

// For one type, a path sits in `registered` or in `lazy`, not both: each register method erases it
// from the other map.
struct ResourcesState {
    std::map<std::type_index, AssetMap> registered;
    // Made on their first Load, then moved to `registered`.
    std::map<std::type_index, std::map<std::string, std::function<std::shared_ptr<void>()>, std::less<>>>
        lazy;
    std::map<std::string, std::shared_ptr<TextAsset>, std::less<>> texts;
    std::map<std::string, std::string, std::less<>> overrides;
    std::string root;
    bool hasRoot = false;
};

ResourcesState& State() {
    static ResourcesState state;
    return state;
}

// For log lines: a rejected path may hold control characters, NUL among them.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // get escaped too. A newline comes out as \x0a.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// Text assets are tables and layouts of a few kilobytes.
constexpr size_t kMaxTextAssetBytes = size_t{4} << 20;

std::shared_ptr<TextAsset> ReadTextFile(std::string_view name, const fs::path& file) {
    bp::fileio::SmallFile read = bp::fileio::ReadSmallFile(file.string(), kMaxTextAssetBytes);
    if (read.Missing) return nullptr;
    if (!read.Read()) {
        Log::Warning("resources: '" + Printable(file.string()) + "' " + read.Problem + ": not read");
        return nullptr;
    }
    return std::make_shared<TextAsset>(TextAsset{std::string(name), std::move(read.Text), file.string()});
}

} // namespace

void Resources::RegisterErased(std::type_index type, std::string path, Erased asset) {
    State().lazy[type].erase(path);
    State().registered[type][std::move(path)] = std::move(asset);
}

void Resources::RegisterLazyErased(std::type_index type, std::string path, std::function<Erased()> make) {
    State().registered[type].erase(path);
    State().lazy[type][std::move(path)] = std::move(make);
}

Resources::Erased Resources::FindErased(std::type_index type, std::string_view path) {
    auto& registered = State().registered;
    if (auto byType = registered.find(type); byType != registered.end())
        if (auto it = byType->second.find(path); it != byType->second.end()) return it->second;
    auto& lazy = State().lazy;
    auto byType = lazy.find(type);
    if (byType == lazy.end()) return nullptr;
    auto it = byType->second.find(path);
    if (it == byType->second.end()) return nullptr;
    // The maker leaves the map before it runs, so it may load or register other assets without
    // upsetting `it`, and a load of its own path gets null instead of recursing. A maker that
    // returns null is not tried again.
    auto make = std::move(it->second);
    std::string name = it->first;
    byType->second.erase(it);
    Erased asset = make ? make() : nullptr;
    if (asset) registered[type][std::move(name)] = asset;
    return asset;
}

void Resources::UnregisterErased(std::type_index type, std::string_view path) {
    auto& registered = State().registered;
    auto byType = registered.find(type);
    if (byType == registered.end()) return;
    auto it = byType->second.find(path);
    if (it != byType->second.end()) byType->second.erase(it);
    if (auto lazy = State().lazy.find(type); lazy != State().lazy.end())
        if (auto l = lazy->second.find(path); l != lazy->second.end()) lazy->second.erase(l);
}

void Resources::Clear() {
    ResourcesState& state = State();
    state.registered.clear();
    state.lazy.clear();
    state.texts.clear();
    state.overrides.clear();
}

bool Resources::IsValidAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Compares whole segments: `a/../b` is refused, `a..b` is accepted. After a trailing slash
    // `start` equals the size, where substr still gives an empty segment.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
    ResourcesState& state = State();
    // Registered texts come before the path check and before overrides, so an override cannot
    // replace one.
    if (auto registered = FindErased(typeid(TextAsset), path))
        return std::static_pointer_cast<TextAsset>(registered);
    if (auto it = state.texts.find(path); it != state.texts.end()) return it->second;
    if (!IsValidAssetPath(path)) {
        Log::Warning("resources: rejected the asset path '" + Printable(path) +
                     "': asset paths are relative, without '..', backslashes or NUL");
        return nullptr;
    }

    const fs::path root = AssetRoot();
    std::shared_ptr<TextAsset> asset;
    for (const char* extension : {"", ".json", ".txt"}) {
        // The extension is appended, not swapped: `level.0` is tried as `level.0`, `level.0.json`,
        // `level.0.txt`. At each name the override comes before the file, so a file `level.0`
        // still wins over an override of `level.0.json`.
        const std::string name = std::string(path) + extension;
        if (auto it = state.overrides.find(name); it != state.overrides.end()) {
            asset = std::make_shared<TextAsset>(TextAsset{std::string(path), it->second, {}});
            break;
        }
        if ((asset = ReadTextFile(path, root / name))) break;
    }
    // A miss is not remembered, so a file added later is found by the next call.
    if (asset) state.texts.emplace(std::string(path), asset);
    return asset;
}

void Resources::SetAssetRoot(std::string dir) {
    ResourcesState& state = State();
    // Read before `dir` is moved from. After an empty one, the next AssetRoot call works out the
    // default again.
    state.hasRoot = !dir.empty();
    state.root = std::move(dir);
    state.texts.clear();
}

const std::string& Resources::AssetRoot() {
    ResourcesState& state = State();
    if (!state.hasRoot) {
        state.root = DefaultAssetRoot();
        state.hasRoot = true;
    }
    return state.root;
}

std::string Resources::DefaultAssetRoot() {
    if (const char* env = std::getenv("BLOCKPARK_ASSETS"); env && *env) return env;
    std::error_code ec;
#ifdef BLOCKPARK_ASSET_DIR
    // The source tree's folder, for builds run where they were built.
    if (fs::is_directory(BLOCKPARK_ASSET_DIR, ec)) return BLOCKPARK_ASSET_DIR;
#endif
    // This link exists on Linux; where reading it fails, the folder is taken relative to the
    // working directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return (exe.parent_path() / "assets").string();
    return "assets";
}

void Resources::OverrideText(std::string path, std::string text) {
    ResourcesState& state = State();
    state.overrides[std::move(path)] = std::move(text);
    // An override may shadow a file that is already loaded under any of its names.
    state.texts.clear();
}

void Resources::ClearOverrides() {
    ResourcesState& state = State();
    state.overrides.clear();
    state.texts.clear();
}

} // namespace engine
