// The scenario runner's script language, restarts on the same store, and a start with a layout
// missing from the package.
#include "SimFixture.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GamePlay.h"

namespace bp::testing {
namespace {

// Runs a script in a runner of its own, so nothing in memory passes from one call to the next. The
// texts in out and err are replaced, not added to.
int RunScript(const std::string& script, std::string& out, std::string& err) {
    app::ScenarioRunner runner;
    std::istringstream in(script);
    std::ostringstream o, e;
    int code = runner.Run(in, o, e);
    out = o.str();
    err = e.str();
    return code;
}

TEST(SimScriptTest, ScriptErrorsNameTheLineAndExitWithTwo) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c : {Case{"# comment\n\ndump\nhop 1 2\n", "line 4: unknown command 'hop'"},
                          Case{"tap 1\n", "line 1: expected 'tap X Z'"},
                          Case{"wait soon\n", "line 1: expected 'wait SECONDS'"},
                          Case{"level 0\n", "line 1: expected 'level N' with N >= 1"},
                          Case{"layout /no/such/file.json\n", "line 1: cannot read layout file"}}) {
        std::string out, err;
        EXPECT_EQ(RunScript(c.script, out, err), 2) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    std::string out, err;
    // Each dump is one line of JSON, which is why two getline calls are enough to read both.
    EXPECT_EQ(RunScript("dump\nwait 0.5\ndump\n", out, err), 0) << err;
    std::istringstream lines(out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    json a = json::parse(first), b = json::parse(second);
    for (const char* key : {"frame", "time", "state", "level", "stored_level", "ready", "pushing", "camera",
                            "blocks", "holes", "buttons", "belts", "store", "log"})
        EXPECT_TRUE(a.contains(key)) << key;
    // Half a second at 60 frames a second is 30 frames, and the dumps themselves must not advance
    // the game.
    EXPECT_EQ(int(b["frame"]) - int(a["frame"]), 30);
    // Start-up lines of the scene's services come before the board's; the board logs once.
    EXPECT_EQ(std::count(a["log"].begin(), a["log"].end(), json("info: LoadStage")), 1) << a["log"];
    // Only the lines since the last dump (the banner keeper may have asked again meanwhile).
    EXPECT_EQ(std::count(b["log"].begin(), b["log"].end(), json("info: LoadStage")), 0) << b["log"];
    EXPECT_EQ(std::count(b["log"].begin(), b["log"].end(), json("info: onCommandCenterUpdate")), 0)
        << b["log"];
}

// Just one space after the key separates it from the text. In "store-str Name  two words " the
// second space already belongs to the text, and so does the one at the end.
TEST_F(SimTest, StoredTextIsTheRestOfTheLineAsTyped) {
    struct Case {
        const char* line;
        const char* key;
        const char* text;
    };
    // Keys that also occur earlier in the line (inside the command's name) are read where they stand.
    for (const Case& c :
         {Case{"store-str s x", "s", "x"}, Case{"store-str Name  two words ", "Name", " two words "},
          Case{"store-str t", "t", ""}, Case{"store-str r r", "r", "r"}}) {
        Run(c.line);
        EXPECT_EQ(Dump()["store"][c.key], c.text) << c.line;
    }
}

// Checks the store by way of a restart, so the level must come from what was saved and not from
// the running game.
TEST_F(SimTest, RestartReadsWhatWasStored) {
    Run("level 3");
    EXPECT_EQ(Dump()["level"], 3);
    // The frame after the restart is needed: the stage becomes ready in the app's first frame, not
    // when the app is built.
    Run("restart\nframes 1");
    json d = Dump();
    EXPECT_EQ(d["level"], 3);
    EXPECT_EQ(d["state"], "Gaming");
    // A damaged level number is read as level 1 and written back.
    Run("store-int LevelNum -4\nrestart\nframes 1");
    // Checks the level in play and the stored number separately, since a start that only corrected
    // the level in memory would leave -4 in the store.
    d = Dump();
    EXPECT_EQ(d["level"], 1);
    EXPECT_EQ(d["store"]["LevelNum"], 1);
}

TEST_F(SimTest, WinningLevelThreeResumesAtLevelFourAfterAQuit) {
    Run("level 3");
    // Replaces level 3's own board with one that a single tap wins: the button at x 0 pushes the
    // block from x 1 to x 2. The test then doesn't depend on the solution of the real level.
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {2, 0, 3}}}));
    // No button is clicked on the win screen, so the step to level 4 must have been stored by the
    // win itself.
    Run("tap 0 3\nidle\nrestart\nframes 1");
    EXPECT_EQ(Dump()["level"], 4);
}

// Builds the app directly to look at the state between its construction and its first frame. The
// app has to exist before GamePlay::Instance() is asked for.
TEST(ControllerStartTest, ATouchBeforeTheFirstFrameIsIgnored) {
    app::GameApp app;
    GamePlay* game = GamePlay::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsStageReady());
    EXPECT_EQ(game->GameState, GameState::Hall);
    engine::Input::SetPointer({360, 640}, true);
    engine::PointerEventData e;
    // Called directly instead of through a frame, because a frame would make the stage ready and
    // the early touch could no longer be tested.
    game->OnPointerDown(e);
    EXPECT_EQ(game->CurrentButton(), nullptr);
    // The ignored touch must not hold up the start: this one frame still brings the game from Hall
    // to Gaming.
    app.Frame();
    EXPECT_TRUE(game->IsStageReady());
    EXPECT_EQ(game->GameState, GameState::Gaming);
}

TEST(MissingLayoutTest, AMissingOrBadLayoutLeavesAnEmptyBoardAndSaysWhy) {
    struct Case {
        const char* name;
        std::string layout; // of level 2; empty: no file
        std::vector<std::string> logged;
    };
    json badBelt = Layout({Button({0, 1, 3}, json::array())}, {{1, 1, 3}}, json::array(), {{7, {2, 0, 3}}});
    json noPosition = Layout({Button({0, 1, 3}, json::array())}, {{1, 1, 3}});
    noPosition["PushablesData"][0].erase("Position");
    // The level tools refuse this one with the same message (blockpark solve).
    json sharedCell =
        Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)}), Button({0, 1, 3}, json::array())}, {{1, 1, 3}});
    const std::vector<Case> cases = {
        {"missing", "", {"StageData2/Standard_1"}},
        {"belt direction out of range",
         badBelt.dump(),
         {"Standard_1.json", "BeltData[0].Direction is 7", "StageData2/Standard_1; the board stays empty"}},
        {"block without a position", noPosition.dump(), {"PushablesData[0].Position is missing"}},
        {"two buttons on one cell",
         sharedCell.dump(),
         {"ButtonData[1] shares the cell [0, 1, 3] with ButtonData[0]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::filesystem::temp_directory_path() / ("bp_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Table");
        std::filesystem::create_directories(root / "StageData2");
        std::ofstream(root / "Table" / "level.0.json")
            << R"([{"StageId":1,"Point":10,"Parking":0,"DoubleReward":false}])";
        std::ofstream(root / "Table" / "skin.0.json") << R"([{"SkinId":1,"Prefab":"Car1","Icon":"Car1"}])";
        std::ofstream(root / "StageData2" / "Standard_0.json")
            << Layout({Button({0, 1, 3}, json::array())}, json::array()).dump();
        if (!c.layout.empty()) std::ofstream(root / "StageData2" / "Standard_1.json") << c.layout;
        engine::Resources::SetAssetRoot(root.string());
        {
            app::ScenarioRunner runner;
            std::istringstream in("level 2\ndump\ntap 3 3\nidle\ndump\n");
            std::ostringstream out, err;
            EXPECT_EQ(runner.Run(in, out, err), 0) << err.str();
            std::istringstream lines(out.str());
            std::string line;
            std::getline(lines, line);
            json d = json::parse(line);
            EXPECT_TRUE(d["blocks"].empty());
            EXPECT_TRUE(d["buttons"].empty());
            EXPECT_TRUE(d["belts"].empty());
            EXPECT_EQ(d["state"], "Gaming");
            std::string log = d["log"].dump();
            for (const std::string& part : c.logged)
                EXPECT_NE(log.find(part), std::string::npos) << log;
        }
        engine::Resources::SetAssetRoot("");
        std::filesystem::remove_all(root);
    }
}

} // namespace
} // namespace bp::testing

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/flow/Guide.h"
#include "game/ui/GameScreen.h"
#include "game/ui/UIManager.h"

namespace bp::testing {
namespace {

// Compares the hand's place on the screen with the place where the camera, as it stands after the
// move, shows the target cell. A hand placed with the camera's earlier view would miss it.
TEST_F(SimTest, TheTutorialHandPointsAtItsButtonAfterTheCameraMoved) {
    // Level 2's pieces are centred elsewhere than level 1's, so the camera moves after the hand is reset.
    Run("level 2\nframes 1");
    Guide* guide = UIManager::Instance()->GameScreen->Guide.Get();
    ASSERT_NE(guide, nullptr);
    ASSERT_FALSE(guide->Pending().empty());
    Vector3Int head = guide->Pending().front();
    // Aims half a unit above the cell's own position, and projects it with the game's camera to
    // get screen coordinates.
    engine::Vector3 target = GamePlay::Instance()->GameCamera->WorldToScreenPoint(
        {float(head.x), float(head.y) + 0.5f, float(head.z)});
    // The hand's pivot is its fingertip.
    engine::Rect hand = guide->GetGameObject()->GetComponent<engine::Image>()->ScreenRect();
    engine::Vector2 tip = static_cast<engine::RectTransform*>(guide->GetTransform())->Pivot();
    // The pivot is a fraction of the image's size, so the tip lies at the corner plus size times
    // pivot: with x 200, width 100 and a pivot of 0.25 it would be at 225.
    float dx = hand.x + hand.width * tip.x - target.x, dy = hand.y + hand.height * tip.y - target.y;
    // The limit is a straight-line distance, which leaves room for small offsets of the hand
    // without accepting one that points at another place.
    EXPECT_LT(std::sqrt(dx * dx + dy * dy), 30.f)
        << "hand at " << hand.x << "," << hand.y << " target " << target.x << "," << target.y;
}

} // namespace
} // namespace bp::testing
