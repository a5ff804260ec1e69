// Resources: registered assets by (type, path), text assets from a temporary asset root, overrides,
// paths that must not leave the root, and JSON errors that name the file.

#include "engine/core/Log.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Two plain structs without a common base, enough to show that any type can be registered and that
// the type is part of the key.
struct FakeTemplate {
    int Id = 0;
};
struct FakeClip {
    float Length = 0;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry and the asset root are static and outlive each test, so they are cleared
        // before and after: an asset left behind would answer a later test's Load.
        Resources::Clear();
        Resources::SetAssetRoot(m_root);
    }
    void TearDown() override {
        Resources::Clear();
        Resources::SetAssetRoot("");
    }

    // Writes a file below the asset root and returns its full path, which the malformed JSON test
    // needs to find in the error message.
    std::string Asset(std::string_view relative, std::string_view text) {
        return m_dir.Write("assets/" + std::string(relative), text);
    }

    TempDir m_dir;
    // Declared after m_dir because it is built from it. The root is a subfolder, so a test can
    // also place files outside the root but still inside the temporary folder.
    std::string m_root = m_dir / "assets";
};

TEST_F(ResourcesTest, ARegisteredAssetIsTheSameObjectOnEveryLoad) {
    auto skin = std::make_shared<FakeTemplate>(FakeTemplate{1});
    Resources::Register<FakeTemplate>("BlockSkin/BlockSkin1", skin);
    EXPECT_EQ(Resources::Load<FakeTemplate>("BlockSkin/BlockSkin1"), skin);
    EXPECT_EQ(Resources::Load<FakeTemplate>("BlockSkin/BlockSkin1"), skin);
    EXPECT_EQ(Resources::Load<FakeTemplate>("BlockSkin/BlockSkin2"), nullptr);
    EXPECT_EQ(Resources::Load<FakeClip>("BlockSkin/BlockSkin1"), nullptr) << "another type at the same path";
}

TEST_F(ResourcesTest, ALazyAssetIsMadeOnItsFirstLoadOnlyAndThenShared) {
    int made = 0;
    // The registry keeps this function until the first Load, and it captures made by reference, so
    // made has to live at least that long. Registering must not call it, which the zero below
    // checks.
    Resources::RegisterLazy<FakeTemplate>("CarSkinIcon/Car1", [&made] {
        ++made;
        return std::make_shared<FakeTemplate>(FakeTemplate{7});
    });
    EXPECT_EQ(made, 0);
    auto first = Resources::Load<FakeTemplate>("CarSkinIcon/Car1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Id, 7);
    EXPECT_EQ(Resources::Load<FakeTemplate>("CarSkinIcon/Car1"), first);
    EXPECT_EQ(made, 1);

    // A plain registration replaces a lazy one that was never loaded; so does Unregister.
    Resources::RegisterLazy<FakeTemplate>("CarSkinIcon/Car2", [&made] {
        ++made;
        return std::make_shared<FakeTemplate>(FakeTemplate{8});
    });
    // The plain asset takes the place of the waiting function. If that function were still run,
    // made would reach 2 and the last check of this test would fail.
    auto plain = std::make_shared<FakeTemplate>(FakeTemplate{9});
    Resources::Register("CarSkinIcon/Car2", plain);
    EXPECT_EQ(Resources::Load<FakeTemplate>("CarSkinIcon/Car2"), plain);
    Resources::RegisterLazy<FakeTemplate>("CarSkinIcon/Car3",
                                          [] { return std::make_shared<FakeTemplate>(); });
    Resources::Unregister<FakeTemplate>("CarSkinIcon/Car3");
    EXPECT_EQ(Resources::Load<FakeTemplate>("CarSkinIcon/Car3"), nullptr);
    EXPECT_EQ(made, 1);
}

TEST_F(ResourcesTest, TypeAndPathTogetherAreTheKey) {
    auto skin = std::make_shared<FakeTemplate>(FakeTemplate{1});
    auto clip = std::make_shared<FakeClip>(FakeClip{0.5f});
    Resources::Register("cars/car1", skin);
    // The same path again with another type: it is stored beside the skin and does not replace it.
    // Registering the same type once more, as done below, does replace.
    Resources::Register("cars/car1", clip);
    EXPECT_EQ(Resources::Load<FakeTemplate>("cars/car1"), skin);
    EXPECT_EQ(Resources::Load<FakeClip>("cars/car1"), clip);

    auto replacement = std::make_shared<FakeTemplate>(FakeTemplate{2});
    Resources::Register("cars/car1", replacement);
    EXPECT_EQ(Resources::Load<FakeTemplate>("cars/car1"), replacement);

    Resources::Unregister<FakeTemplate>("cars/car1");
    // Removing a path that was never registered does nothing. The clip at the shared path survives
    // as well, since Unregister also goes by type.
    Resources::Unregister<FakeTemplate>("never/registered");
    EXPECT_EQ(Resources::Load<FakeTemplate>("cars/car1"), nullptr);
    EXPECT_EQ(Resources::Load<FakeClip>("cars/car1"), clip);

    Resources::Clear();
    EXPECT_EQ(Resources::Load<FakeClip>("cars/car1"), nullptr);
}

TEST_F(ResourcesTest, TextIsFoundByExactNameThenJsonThenTxt) {
    Asset("Table/level.0.json", R"({"levels": []})");
    Asset("StageData2/Standard_0.json", "layout 0");
    Asset("notes.txt", "plain");
    // These two groups fix the order of the search: "both" finds the exact name before the .json
    // file, and "pair" finds .json before .txt.
    Asset("both", "exact");
    Asset("both.json", "json");
    Asset("pair.json", "json wins");
    Asset("pair.txt", "txt");

    struct Case {
        const char* Path;
        const char* Text;
    };
    // "Table/level.0" matters because its ".0" looks like an extension. The suffix must be added
    // to the whole name, giving level.0.json, not put in place of the last part.
    for (const Case& c :
         {Case{"Table/level.0.json", R"({"levels": []})"}, Case{"Table/level.0", R"({"levels": []})"},
          Case{"StageData2/Standard_0", "layout 0"}, Case{"notes", "plain"}, Case{"notes.txt", "plain"},
          Case{"both", "exact"}, Case{"pair", "json wins"}}) {
        auto asset = Resources::LoadText(c.Path);
        ASSERT_NE(asset, nullptr) << c.Path;
        EXPECT_EQ(asset->Text, c.Text) << c.Path;
        // Path stays as the caller wrote it, even when an extension was added to find the file;
        // File holds the path on disk.
        EXPECT_EQ(asset->Path, c.Path);
    }
    EXPECT_EQ(Resources::LoadText("StageData2/Standard_0")->File,
              m_dir / "assets/StageData2/Standard_0.json");
}

TEST_F(ResourcesTest, ATextAssetIsSharedOnceLoaded) {
    Asset("Table/skin.json", "[1, 2]");
    auto first = Resources::LoadText("Table/skin");
    // LoadText and Load<TextAsset> share one cache, so both give back the same object and not just
    // equal text.
    EXPECT_EQ(Resources::LoadText("Table/skin"), first);
    EXPECT_EQ(Resources::Load<TextAsset>("Table/skin"), first);
    // Still the loaded text after the file changes: an asset is read once.
    Asset("Table/skin.json", "[3]");
    EXPECT_EQ(Resources::LoadText("Table/skin")->Text, "[1, 2]");
}

TEST_F(ResourcesTest, MissingTextAndFoldersAnswerNull) {
    fs::create_directories(m_root + "/Table");
    EXPECT_EQ(Resources::LoadText("Table/level.7"), nullptr);
    // The folder matches the exact name, so checking only that the path exists would accept it.
    EXPECT_EQ(Resources::LoadText("Table"), nullptr) << "a folder is not a text asset";
    EXPECT_EQ(Resources::Load<TextAsset>("nothing"), nullptr);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRejected) {
    // Files that a path escaping the root would reach.
    m_dir.Write("secret.json", "outside");
    m_dir.Write("assets/inside.json", "inside");
    const std::string outsideAbsolute = m_dir / "secret.json";
    // "a/.." would stay inside the root but is refused too, as is a backslash even where the file
    // exists. The length 12 keeps the zero byte and the ".json" after it in the string; without it
    // the path would be cut to "inside", which is valid.
    for (const std::string& path :
         {std::string("../secret"), std::string("../secret.json"), std::string("Table/../../secret"),
          std::string(".."), std::string("a/.."), outsideAbsolute, std::string("/etc/passwd"),
          std::string("..\\secret"), std::string("Table\\inside"), std::string("inside\0.json", 12),
          std::string("")}) {
        // A new capture for each path, so a warning from the path before cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(Resources::IsValidAssetPath(path)) << path;
        EXPECT_EQ(Resources::LoadText(path), nullptr) << path;
        EXPECT_FALSE(log.Lines().empty()) << "a warning for " << path;
        // The expectation above does not stop the test, and calling back() on an empty list is
        // undefined.
        if (!log.Lines().empty()) {
            EXPECT_EQ(log.Lines().back().Level, LogLevel::Warning);
        }
    }
    // Dots are fine inside a name: only a whole segment ".." is refused, so "a..b" and "..hidden"
    // pass.
    for (const char* path : {"inside", "a..b", "..hidden", "Table/level.0.json", "StageData2/Standard_0"})
        EXPECT_TRUE(Resources::IsValidAssetPath(path)) << path;
    EXPECT_EQ(Resources::LoadText("inside")->Text, "inside");
}

TEST_F(ResourcesTest, AnOverrideReplacesTheTextOfAnAsset) {
    Asset("StageData2/Standard_0.json", "from file");
    // Loaded before the override on purpose, so the text is already cached and the override has to
    // displace it.
    auto original = Resources::LoadText("StageData2/Standard_0");
    Resources::OverrideText("StageData2/Standard_0", "from tool");
    auto overridden = Resources::LoadText("StageData2/Standard_0");
    ASSERT_NE(overridden, nullptr);
    EXPECT_EQ(overridden->Text, "from tool");
    EXPECT_TRUE(overridden->File.empty());
    EXPECT_EQ(original->Text, "from file") << "holders of the old asset keep it";
    EXPECT_EQ(Resources::LoadText("StageData2/Standard_0"), overridden);

    // An override counts as a file of its name: found with the extension added, and without a
    // file behind it.
    Resources::OverrideText("StageData2/Custom.json", "{}");
    EXPECT_EQ(Resources::LoadText("StageData2/Custom")->Text, "{}");

    // Clearing also drops the assets made from overrides. Standard_0 is then read from disk again,
    // and Custom, which has no file, is gone.
    Resources::ClearOverrides();
    EXPECT_EQ(Resources::LoadText("StageData2/Standard_0")->Text, "from file");
    EXPECT_EQ(Resources::LoadText("StageData2/Custom"), nullptr);
}

TEST_F(ResourcesTest, ARegisteredTextAssetComesFirst) {
    Asset("greeting.txt", "file");
    auto registered = std::make_shared<TextAsset>(TextAsset{"greeting", "registered", {}});
    Resources::Register("greeting", registered);
    // A registered text asset is returned before the disk is searched, although greeting.txt would
    // match.
    EXPECT_EQ(Resources::LoadText("greeting"), registered);
}

TEST_F(ResourcesTest, ChangingTheRootDropsLoadedText) {
    Asset("a.json", "first root");
    // This load fills the cache. If SetAssetRoot kept it, the same path would still give the first
    // root's text below.
    EXPECT_EQ(Resources::LoadText("a")->Text, "first root");
    TempDir other;
    other.Write("a.json", "second root");
    Resources::SetAssetRoot(other.Path().string());
    EXPECT_EQ(Resources::AssetRoot(), other.Path().string());
    EXPECT_EQ(Resources::LoadText("a")->Text, "second root");
}

// Saves a variable on construction and puts it back on destruction, so a test can change it and
// leave by any route, including an early return or a failed ASSERT.
class EnvironmentVariable {
public:
    explicit EnvironmentVariable(const char* name) : m_name(name) {
        // The value is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional records that the variable was not set, so the destructor removes it
        // instead of setting it to nothing.
        if (const char* value = std::getenv(name)) m_old = value;
    }
    ~EnvironmentVariable() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST_F(ResourcesTest, TheDefaultRootComesFromTheEnvironmentThenTheBuild) {
    EnvironmentVariable saved("BLOCKPARK_ASSETS");
    setenv("BLOCKPARK_ASSETS", m_root.c_str(), 1);
    EXPECT_EQ(Resources::DefaultAssetRoot(), m_root);
    Resources::SetAssetRoot("");
    EXPECT_EQ(Resources::AssetRoot(), m_root);

    unsetenv("BLOCKPARK_ASSETS");
    const std::string fallback = Resources::DefaultAssetRoot();
#ifdef BLOCKPARK_ASSET_DIR
    // The folder compiled in counts only if it exists on this machine. Otherwise the answer is the
    // assets folder beside the executable, found through /proc, which ties this check to Linux.
    if (fs::is_directory(BLOCKPARK_ASSET_DIR)) {
        EXPECT_EQ(fallback, BLOCKPARK_ASSET_DIR);
        return;
    }
#endif
    EXPECT_EQ(fallback, (fs::read_symlink("/proc/self/exe").parent_path() / "assets").string());
}

// ---------------------------------------------------------------------------------------------
// JSON.

TEST(ResourcesJson, ParsesValidText) {
    const nlohmann::json value = ParseJson(R"({"levels": [1, 2, 3], "name": "std"})", "Table/level.0.json");
    EXPECT_EQ(value["levels"].size(), 3u);
    EXPECT_EQ(value["name"], "std");
}

struct BadJson {
    const char* Name;
    const char* Text;
    // Part of the message that gives the position. Some cases stop at "column" because the exact
    // column depends on how far the parser had read into the bad token.
    const char* Where;
};

class ResourcesJsonErrors : public ::testing::TestWithParam<BadJson> {};

TEST_P(ResourcesJsonErrors, NameTheSourceAndThePosition) {
    const BadJson& bad = GetParam();
    try {
        ParseJson(bad.Text, "StageData2/Standard_3.json");
        FAIL() << "no error for " << bad.Name;
    } catch (const AssetError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the source name.
        EXPECT_EQ(message.rfind("StageData2/Standard_3.json: invalid JSON at ", 0), 0u) << message;
        EXPECT_NE(message.find(bad.Where), std::string::npos) << message;
        // The JSON library starts its own messages with this tag, so finding it would mean the raw
        // text was passed on.
        EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
        EXPECT_EQ(error.Path(), "StageData2/Standard_3.json");
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, ResourcesJsonErrors,
                         ::testing::Values(BadJson{"TrailingComma", "{\n  \"a\": 1,\n}", "line 3, column 1"},
                                           BadJson{"BadLiteral", "{\n  \"a\": tru\n}", "line 2, column"},
                                           BadJson{"Unterminated", "[1, 2", "line 1, column"},
                                           BadJson{"Empty", "", "line 1, column 1"},
                                           BadJson{"Garbage", "\n\n\nnot json", "line 4, column"}),
                         [](const ::testing::TestParamInfo<BadJson>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(info.param.Name);
                         });

TEST_F(ResourcesTest, LoadJsonParsesATextAsset) {
    Asset("Table/level.0.json", R"([{"Level": 1}])");
    // The name goes through the same search as LoadText, so the .json extension can be left out.
    const nlohmann::json table = LoadJson("Table/level.0");
    ASSERT_TRUE(table.is_array());
    EXPECT_EQ(table[0]["Level"], 1);
}

TEST_F(ResourcesTest, LoadJsonThrowsForMissingRejectedAndMalformedAssets) {
    try {
        LoadJson("Table/missing");
        FAIL();
    } catch (const AssetError& error) {
        // With no file found, the error carries the asset path as it was asked for. A refused
        // path, below, raises the same type, so callers need one handler.
        EXPECT_EQ(error.Path(), "Table/missing");
        EXPECT_NE(std::string(error.what()).find("Table/missing"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos);
    }
    EXPECT_THROW(LoadJson("../etc/passwd"), AssetError);

    // Counting from 1, the closing brace that meets the open bracket is character 12 of the line.
    // For an asset that was found, the message names the file on disk.
    const std::string file = Asset("Table/broken.json", "{\"a\": [1, 2}\n");
    try {
        LoadJson("Table/broken");
        FAIL();
    } catch (const std::runtime_error& error) { // AssetError is a runtime_error, caught at start-up as one
        const std::string message = error.what();
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_NE(message.find("line 1, column 12"), std::string::npos) << message;
    }
}

} // namespace
} // namespace engine
