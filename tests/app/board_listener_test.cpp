// What the board tells its listener, heard by a recorder in the controller's place: the layout
// about to be built, each release with whether a push was still running, the belts starting and
// stopping, and the level's end; and that a board nobody listens to is not in play.
#include "SimFixture.h"
#include "engine/core/Scene.h"
#include "game/board/BoardListener.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"

#include <string>
#include <vector>

namespace bp::testing {
namespace {

std::string Cell(const Vector3Int& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

class Recorder : public engine::Component, public BoardListener {
public:
    std::vector<std::string> Heard;

    void OnBoardLoading(const LevelData& level) override {
        Heard.push_back("loading " + std::to_string(level.ButtonData.size()) + " buttons");
    }
    void OnButtonReleased(const ButtonPusherView& button, bool pushUnderWay) override {
        Heard.push_back("released " + Cell(Grid(button.Data->Position)) + (pushUnderWay ? " busy" : ""));
    }
    void OnBoardWon() override { Heard.push_back("won"); }
    void OnBoardLost() override { Heard.push_back("lost"); }
    void OnBeltsRunning(bool running) override { Heard.push_back(running ? "belts on" : "belts off"); }
};

using Heard = std::vector<std::string>;

struct BoardListenerTest : SimTest {
    BoardListenerTest() {
        recorder = runner.App().World().GetScene().CreateObject("recorder")->AddComponent<Recorder>();
        GamePlay::CurrentStage()->SetListener(recorder);
    }
    // What was heard since the last call.
    Heard Take() { return std::exchange(recorder->Heard, {}); }

    Recorder* recorder = nullptr;
};

TEST_F(BoardListenerTest, ARideOnTheBeltsIntoTheLastHoleIsHeardInOrder) {
    // Pushed onto a belt at (1, 4), carried East over the hole at (3, 4), which lies on the belt.
    Load(Layout({Button({1, 1, 2}, {Pusher({1, 1, 2}, N)})}, {{1, 1, 3}}, {{1, {3, 0, 4}}},
                {{1, {1, 0, 4}}, {1, {2, 0, 4}}, {1, {3, 0, 4}}}));
    EXPECT_EQ(Take(), (Heard{"loading 1 buttons"}));
    Run("tap 1 2\nwait 0.25");
    EXPECT_EQ(Take(), (Heard{"released 1,1,2", "belts on"}));
    Run("wait 0.5");
    EXPECT_EQ(Take(), (Heard{"belts on"}));
    // The drop into a hole that lies on a belt leaves the block over a belt: the belts run on.
    Run("idle");
    EXPECT_EQ(Take(), (Heard{"won"}));
    EXPECT_EQ(GamePlay::Instance()->GameState, GameState::Gaming) << "the controller heard nothing";
}

TEST_F(BoardListenerTest, AReleaseDuringAPushSaysSoAndAStuckBoardIsLostOneSecondLater) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}, {{1, {5, 0, 3}}}));
    Take();
    Run("tap 0 3\ntap 0 3");
    EXPECT_EQ(Take(), (Heard{"released 0,1,3", "released 0,1,3 busy"}));
    Run("wait 0.25");
    EXPECT_EQ(Take(), (Heard{"belts off"})); // the block came to rest on the plain floor
    Run("wait 0.9");
    EXPECT_EQ(Take(), Heard{});
    Run("wait 0.2");
    EXPECT_EQ(Take(), (Heard{"lost"}));
}

TEST_F(BoardListenerTest, ABoardNobodyListensToIsNotInPlay) {
    Load(Layout({Button({0, 1, 3}, {Pusher({0, 1, 3}, E)})}, {{1, 1, 3}}));
    GamePlay::CurrentStage()->SetListener(nullptr);
    Run("tap 0 3\nidle");
    EXPECT_EQ(BlockPositions(Dump()), (std::vector<json>{{1, 1, 3}}))
        << "a button of a board not in play fired";
    GamePlay::CurrentStage()->SetListener(recorder);
    Run("tap 0 3\nidle");
    EXPECT_EQ(BlockPositions(Dump()), (std::vector<json>{{2, 1, 3}}));
    // A listener that dies takes the board out of play as well.
    engine::DestroyImmediate(recorder->GetGameObject());
    Run("tap 0 3\nidle");
    EXPECT_EQ(BlockPositions(Dump()), (std::vector<json>{{2, 1, 3}}));
}

} // namespace
} // namespace bp::testing
