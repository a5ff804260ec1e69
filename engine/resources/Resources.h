#pragma once
// Assets by path, shared once loaded: objects that code registers (templates, sprites, clips) and
// text assets read from the asset folder, whose text tools may override.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace engine {

struct TextAsset {
    std::string Path; // the asset name it was loaded by
    std::string Text;
    std::string File; // the file it was read from; empty when its text is an override
};

// Main thread only, like the rest of the engine.
class Resources {
public:
    template <class T> static void Register(std::string path, std::shared_ptr<T> asset) {
        Erased erased = std::move(asset);
        RegisterErased(typeid(T), std::move(path), std::move(erased));
    }
    // An asset made by `make` on its first Load (art that costs time to draw and may never be
    // shown); then the same object, as if registered.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): path is moved on; clang-tidy 14 misses it here
    template <class T> static void RegisterLazy(std::string path, std::function<std::shared_ptr<T>()> make) {
        RegisterLazyErased(typeid(T), std::move(path),
                           [make = std::move(make)]() -> Erased { return make(); });
    }
    // The same object on every call; null when nothing of that type is registered at the path
    // (for TextAsset: when no such text asset exists either).
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, TextAsset>)
            return LoadText(path);
        else
            return std::static_pointer_cast<T>(FindErased(typeid(T), path));
    }
    template <class T> static void Unregister(std::string_view path) { UnregisterErased(typeid(T), path); }
    // Drops every registered and loaded asset and every override; the asset root stays.
    static void Clear();

    // A text asset by name, e.g. "StageData2/Standard_0" or "Table/level.0.json": <root>/<path>
    // as given, else with ".json", else with ".txt" appended. An override counts as a file of
    // that name. Null when there is none, or when the name is not a clean relative path (absolute,
    // "..", backslash or NUL), which could reach outside the asset root.
    static std::shared_ptr<TextAsset> LoadText(std::string_view path);
    static bool IsValidAssetPath(std::string_view path);

    // Empty: back to the default root.
    static void SetAssetRoot(std::string dir);
    static const std::string& AssetRoot();
    // $BLOCKPARK_ASSETS if set, else the build's BLOCKPARK_ASSET_DIR if that folder exists, else
    // "assets" beside the executable.
    static std::string DefaultAssetRoot();

    // Tools (the scenario runner's `layout FILE`) replace the text of an asset.
    static void OverrideText(std::string path, std::string text);
    static void ClearOverrides();

private:
    using Erased = std::shared_ptr<void>;
    static void RegisterErased(std::type_index type, std::string path, Erased asset);
    static void RegisterLazyErased(std::type_index type, std::string path, std::function<Erased()> make);
    static Erased FindErased(std::type_index type, std::string_view path);
    static void UnregisterErased(std::type_index type, std::string_view path);
};

} // namespace engine
