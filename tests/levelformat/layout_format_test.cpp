// The layout rules every reader shares: a layout is refused with one message naming the member
// and its value, before anything plays or solves it.
#include "levelformat/LayoutFormat.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace bp::levelformat {
namespace {

using nlohmann::json;

// A small layout that passes every rule, with at least one record of each kind. Tests change one
// member of a new copy, so a refusal can only come from that change. It counts as three blocks:
// one placed and two from Charges.
json Base() {
    return json::parse(R"({
      "ButtonData": [{"Charges": 2,
                      "Pushers": [{"Width": 1, "Length": 2, "Direction": [1, 0, 0], "Position": [0, 1, 3]}],
                      "Dispensers": [{"Direction": [0, 0, 1], "Position": [0, 1, 3]}],
                      "Position": [0, 1, 3]}],
      "PushablesData": [{"Position": [1, 1, 3]}],
      "ConsumerData": [{"Amount": 2, "Position": [3, 0, 3]}],
      "DispenserData": [{"Direction": [0, 0, 1], "Position": [0, 1, 3]}],
      "BeltData": [{"Direction": 1, "Position": [2, 0, 3]}],
      "HintData": [[0, 1, 3]]})");
}

// Turns the outcome into text. An accepted layout gives a marker that matches none of the expected
// messages, so the failure output says what happened. Only LayoutError is caught; another
// exception type would escape and fail the test.
std::string ErrorOf(const std::string& text) {
    try {
        ParseLayout(text);
    } catch (const LayoutError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(LayoutFormatTest, ReadsEveryRecord) {
    LevelData l = ParseLayout(Base().dump());
    ASSERT_EQ(l.ButtonData.size(), 1u);
    EXPECT_EQ(l.ButtonData[0].Charges, 2);
    EXPECT_EQ(l.ButtonData[0].Pushers[0].Length, 2);
    EXPECT_EQ(l.ButtonData[0].Pushers[0].Direction, (Cell{1, 0, 0}));
    EXPECT_EQ(l.ButtonData[0].Dispensers[0].Direction, (Cell{0, 0, 1}));
    EXPECT_EQ(l.PushablesData, (std::vector<PushableData>{{{1, 1, 3}}}));
    EXPECT_EQ(l.ConsumerData[0].Amount, 2);
    EXPECT_EQ(l.BeltData[0].Direction, 1);
    EXPECT_EQ(l.HintData, (std::vector<Cell>{{0, 1, 3}}));
    // Absent arrays and Charges read as empty and none; bounds are accepted.
    EXPECT_NO_THROW(ParseLayout("{}"));
    json edge = Base();
    edge["PushablesData"][0]["Position"] = {kCoordMin, kBlockLayer, kCoordMax};
    edge["ConsumerData"][0]["Position"] = {kCoordMax, kCoordMin, kCoordMin};
    edge["ButtonData"][0]["Pushers"][0]["Length"] = kMaxPushLength;
    edge["ButtonData"][0].erase("Charges");
    EXPECT_NO_THROW(ParseLayout(edge.dump()));
}

TEST(LayoutFormatTest, ABadLayoutIsRefusedNamingTheMemberAndItsValue) {
    struct Case {
        const char* name;
        std::function<void(json&)> mutate;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"belt direction", [](json& j) { j["BeltData"][0]["Direction"] = 7; },
         "BeltData[0].Direction is 7; expected an integer from 0 to 3"},
        {"negative belt direction", [](json& j) { j["BeltData"][0]["Direction"] = -1; },
         "BeltData[0].Direction is -1"},
        {"huge charges", [](json& j) { j["ButtonData"][0]["Charges"] = 100000000; },
         "ButtonData[0].Charges is 100000000; expected an integer from 0 to 32"},
        {"charges that wrap in 32 bits", [](json& j) { j["ButtonData"][0]["Charges"] = -2147483649LL; },
         "ButtonData[0].Charges is -2147483649"},
        {"64-bit coordinate", [](json& j) { j["PushablesData"][0]["Position"][0] = 4294967299LL; },
         "PushablesData[0].Position[0] is 4294967299; expected an integer from -16 to 47"},
        {"unsigned 64-bit", [](json& j) { j["ConsumerData"][0]["Amount"] = 18446744073709551615ULL; },
         "ConsumerData[0].Amount is 18446744073709551615"},
        {"coordinate near INT_MAX", [](json& j) { j["ButtonData"][0]["Position"][2] = 2147483647; },
         "ButtonData[0].Position[2] is 2147483647"},
        {"length near INT_MAX", [](json& j) { j["ButtonData"][0]["Pushers"][0]["Length"] = 2147483647; },
         "ButtonData[0].Pushers[0].Length is 2147483647; expected an integer from 1 to 8"},
        {"length over 8", [](json& j) { j["ButtonData"][0]["Pushers"][0]["Length"] = 9; },
         "ButtonData[0].Pushers[0].Length is 9"},
        {"zero width", [](json& j) { j["ButtonData"][0]["Pushers"][0]["Width"] = 0; },
         "ButtonData[0].Pushers[0].Width is 0"},
        {"empty hole", [](json& j) { j["ConsumerData"][0]["Amount"] = 0; }, "ConsumerData[0].Amount is 0"},
        {"fractional amount", [](json& j) { j["ConsumerData"][0]["Amount"] = 1.5; },
         "ConsumerData[0].Amount is 1.5; expected an integer"},
        {"amount as text", [](json& j) { j["ConsumerData"][0]["Amount"] = "2"; },
         "ConsumerData[0].Amount is \"2\""},
        {"pusher direction not a unit vector",
         [](json& j) {
             j["ButtonData"][0]["Pushers"][0]["Direction"] = {1, 0, 1};
         },
         "ButtonData[0].Pushers[0].Direction is [1, 0, 1]; expected one of"},
        {"zero dispenser direction",
         [](json& j) {
             j["ButtonData"][0]["Dispensers"][0]["Direction"] = {0, 0, 0};
         },
         "ButtonData[0].Dispensers[0].Direction is [0, 0, 0]"},
        {"missing block position", [](json& j) { j["PushablesData"][0].erase("Position"); },
         "PushablesData[0].Position is missing"},
        {"missing button position", [](json& j) { j["ButtonData"][0].erase("Position"); },
         "ButtonData[0].Position is missing"},
        {"missing length", [](json& j) { j["ButtonData"][0]["Pushers"][0].erase("Length"); },
         "ButtonData[0].Pushers[0].Length is missing"},
        {"two coordinates",
         [](json& j) {
             j["HintData"][0] = {1, 1};
         },
         "HintData[0] is [1,1]; expected a grid position [x, y, z]"},
        {"record not an object", [](json& j) { j["ConsumerData"][0] = 3; },
         "ConsumerData[0] is 3; expected an object"},
        {"array not an array", [](json& j) { j["BeltData"] = "none"; },
         "BeltData is \"none\"; expected an array"},
        {"too many blocks with the charges", [](json& j) { j["ButtonData"][0]["Charges"] = 32; },
         "PushablesData and the dispensers' Charges make 33 blocks; expected at most 32"},
        {"ten thousand buttons",
         [](json& j) {
             j["ButtonData"] = json::array();
             for (int i = 0; i < 10000; ++i)
                 j["ButtonData"].push_back(i);
         },
         "ButtonData holds 10000 records; expected at most 32"},
        {"too many pushers on a button",
         [](json& j) {
             for (int i = 0; i < 8; ++i)
                 j["ButtonData"][0]["Pushers"].push_back(j["ButtonData"][0]["Pushers"][0]);
         },
         "ButtonData[0].Pushers holds 9 records; expected at most 8"},
        {"not an object", [](json& j) { j = json::array(); }, "the layout is []; expected one JSON object"},
        // Blocks, buttons and pushers stand on one layer; one button a cell.
        {"block off the block layer", [](json& j) { j["PushablesData"][0]["Position"][1] = 0; },
         "PushablesData[0].Position[1] is 0; expected 1, the block layer"},
        {"button off the block layer", [](json& j) { j["ButtonData"][0]["Position"][1] = 2; },
         "ButtonData[0].Position[1] is 2; expected 1, the block layer"},
        {"pusher off the block layer", [](json& j) { j["ButtonData"][0]["Pushers"][0]["Position"][1] = 0; },
         "ButtonData[0].Pushers[0].Position[1] is 0; expected 1, the block layer"},
        {"two buttons on one cell",
         [](json& j) {
             j["ButtonData"].push_back(j["ButtonData"][0]);
             j["ButtonData"][1]["Charges"] = 0;
         },
         "ButtonData[1] shares the cell [0, 1, 3] with ButtonData[0]"},
        {"a button on the second cell of a two-pusher body",
         [](json& j) {
             json second = j["ButtonData"][0];
             second["Charges"] = 0;
             second["Position"] = {1, 1, 3};
             j["ButtonData"].push_back(second);
             auto& pushers = j["ButtonData"][0]["Pushers"];
             pushers = json::array({pushers[0], pushers[0]});
             pushers[0]["Direction"] = pushers[1]["Direction"] = {0, 0, 1};
         },
         "ButtonData[1] shares the cell [1, 1, 3] with ButtonData[0]"},
        {"a two-pusher body past the grid",
         [](json& j) {
             j["ButtonData"][0]["Position"][0] = kCoordMax;
             auto& pushers = j["ButtonData"][0]["Pushers"];
             pushers = json::array({pushers[0], pushers[0]});
             pushers[0]["Direction"] = pushers[1]["Direction"] = {0, 0, -1};
         },
         "ButtonData[0] covers [48, 1, 3]; expected every coordinate from -16 to 47"},
        {"too many dispenser ways",
         [](json& j) {
             json b = j["ButtonData"][0];
             b["Charges"] = 0;
             b["Pushers"] = json::array();
             b["Dispensers"] = json::array();
             for (json dir : {json{0, 0, 1}, json{1, 0, 0}, json{0, 0, -1}, json{-1, 0, 0}})
                 b["Dispensers"].push_back({{"Direction", dir}, {"Position", b["Position"]}});
             j["ButtonData"] = json::array();
             for (int i = 0; i < 5; ++i) {
                 b["Position"] = {i, 1, 6};
                 j["ButtonData"].push_back(b);
             }
         },
         "ButtonData has 20 dispenser ways (a button's dispensers of one direction); expected at most 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = Base();
        c.mutate(j);
        std::string error = ErrorOf(j.dump());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Numbers that no integer holds: the reader says so and never aborts.
    for (const auto& [number, message] :
         {std::pair<std::string, std::string>{"1e400",
                                              "the layout is not JSON: number overflow parsing '1e400'"},
          {"-1e400", "number overflow parsing '-1e400'"},
          {std::string(300, '9'), "ConsumerData[0].Amount is 1e+300; expected an integer"}}) {
        std::string text = R"({"ConsumerData": [{"Amount": )" + number + R"(, "Position": [1, 0, 1]}]})";
        EXPECT_NE(ErrorOf(text).find(message), std::string::npos) << ErrorOf(text);
    }
}

TEST(LayoutFormatTest, ALayoutMadeInCodeMeetsTheSameRules) {
    LevelData l = ParseLayout(Base().dump());
    EXPECT_NO_THROW(Validate(l));
    l.BeltData[0].Direction = 4;
    EXPECT_THROW(Validate(l), LayoutError);
    l = ParseLayout(Base().dump());
    l.ButtonData[0].Pushers[0].Direction = {0, 0, 0};
    EXPECT_THROW(Validate(l), LayoutError);
    l = ParseLayout(Base().dump());
    l.PushablesData.assign(33, PushableData{{1, 1, 1}});
    EXPECT_THROW(Validate(l), LayoutError);
}

TEST(LayoutFormatTest, FilesAreReadWithACapAndOnlyWhenTheyAreFiles) {
    auto dir = std::filesystem::temp_directory_path() / ("bp_layoutfile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string(), big = (dir / "big.json").string();
    std::ofstream(good) << Base().dump();
    std::ofstream(big) << std::string(kMaxFileBytes + 1, ' ');
    EXPECT_EQ(LoadLayoutFile(good).PushablesData.size(), 1u);
    struct Case {
        std::string path;
        const char* message;
    };
    for (const Case& c :
         {Case{dir.string(), "is a directory"}, Case{big, "is larger than 262144 bytes"},
          Case{"/dev/zero", "is not a regular file"}, Case{(dir / "none.json").string(), "does not exist"}}) {
        try {
            LoadLayoutFile(c.path);
            ADD_FAILURE() << c.path << " accepted";
        } catch (const LayoutError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(c.path, 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    EXPECT_THROW(ParseLayout(std::string(kMaxFileBytes + 1, ' ')), LayoutError);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace bp::levelformat
