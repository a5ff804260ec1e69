#pragma once
// The scene-wide controller of play: it boots the player record, the level table and the skin
// catalogue, loads the current level onto the board, owns the game state, turns touches into
// presses and releases of the board's buttons, and runs the level's end.

#include "engine/core/Component.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"
#include "framework/core/SceneSingleton.h"
#include "game/board/BoardListener.h"
#include "game/flow/GameState.h"
#include "game/flow/PlayView.h"
#include "game/flow/PressHistory.h"
#include "game/flow/ReviveSearch.h"

#include <utility>

namespace engine {
struct PointerEventData;
}

namespace bp {

class Stage;
class ButtonPusherView;
class Guide;

class GamePlay : public SceneSingleton<GamePlay>, public BoardListener {
public:
    // The level being played, or 0 while there is no controller.
    static int32_t LevelNow() { return Instance() ? Instance()->CurrentLevel() : 0; }
    // The board of the live controller, or null.
    static bp::Stage* CurrentStage();
    // What shows play (the screens register it), or null.
    static PlayView* View() { return s_view.Get(); }
    static void SetView(engine::InterfaceRef<PlayView> view) { s_view = std::move(view); }

    bp::GameState GameState = bp::GameState::Hall;
    engine::Ref<engine::Camera> GameCamera;
    bool IsNewRecord = false;
    engine::Ref<bp::Stage> Stage;
    engine::Ref<engine::ParticleSystem> ResultParticle;
    int32_t ResetCount = 0;
    engine::Ref<engine::MeshRenderer> Ground;
    int ButtonMask = 0;
    float CameraOffsetX = 0;
    engine::Ref<engine::AudioSource> BeltAudioSource;

    bool IsStageReady() const { return m_isStageReady; }
    void SetIsStageReady(bool ready) { m_isStageReady = ready; }
    float Progress() const { return m_progress; }
    void SetProgress(float progress);
    int32_t Score() const { return m_score; }
    void SetScore(int32_t score);
    int32_t CurrentLevel() const { return m_currentLevel; }
    // Levels 1 to 3 teach with the hand, which the hint and the skip take over from level 4.
    bool IsTutorialLevel() const { return m_currentLevel <= 3; }
    void SetCurrentLevel(int32_t level) { m_currentLevel = level; }
    bool IsPlaying() const { return GameState == bp::GameState::Hall || GameState == bp::GameState::Gaming; }
    bool IsGameState() const { return GameState == bp::GameState::Gaming; }
    // The level was won and its end runs or has run: nothing replays it any more.
    bool IsLevelWon() const { return GameState == bp::GameState::Result && m_won; }
    ButtonPusherView* CurrentButton() const;

    void ResetGame();
    void LoadLevel();
    void EnterGameState();
    void Play();
    void Restart();
    void NextLevel();
    // Back into play after a watched revive: the board rewinds to the latest position of this
    // attempt from which the level can still be won, and may fail again from there.
    void Revive();
    // Takes back the last press: only in play, on a board at rest, with a press to take back.
    bool CanUndo();
    bool Undo();
    // The presses the undo can take back.
    size_t UndoCount() {
        SettleHistory();
        return m_history.Size();
    }
    const PressHistory& History() const { return m_history; }
    void OnPointerDown(engine::PointerEventData& e);
    void OnPointerUp(engine::PointerEventData& e);
    void OnDrag(engine::PointerEventData& e);
    void GameSuccess();
    void GameFail(bool arrive);
    void EnterResultState();
    bool HasDoubleReward() const;
    int32_t GetLevelPoint() const;

    // What the board reports: the tutorial hand follows the first levels' hints, the level ends,
    // the belt sound runs while blocks ride the belts.
    void OnBoardLoading(const LevelData& level) override;
    void OnButtonReleased(const ButtonPusherView& button, bool pushUnderWay) override;
    void OnBoardWon() override { GameSuccess(); }
    void OnBoardLost() override { GameFail(true); }
    void OnBeltsRunning(bool running) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // After the frame's moves: a press whose blocks came to rest in this frame is a step of the
    // history before the next touch arrives.
    void LateUpdate() override { SettleHistory(); }

private:
    engine::Routine ResetGameCo();
    engine::Routine GameSuccessCo();
    engine::Routine GameFailCo();
    void SetGroundQueue();
    void StopResultRoutine();
    void RecordPress(const ButtonPusherView& button);
    // Closes the history's open step once the board is at rest.
    void SettleHistory();
    // Hints of the tutorial followed so far (0 past the tutorial).
    int GuideStep() const;
    void RestoreGuide(int step);
    // Builds the board afresh at the position after the first `count` presses of the history,
    // with a short rewind from where the blocks stood.
    bool RestoreSteps(size_t count);
    void StartReviveSearch();

    static inline engine::InterfaceRef<PlayView> s_view;

    bool m_isStageReady = false;
    float m_progress = 0;
    int32_t m_score = 0;
    int32_t m_currentLevel = 1;
    engine::Vector3 m_camInitPos;
    engine::Ref<ButtonPusherView> m_CurrenButton;
    engine::RoutineId m_resultRoutine = 0;
    bool m_won = false;
    PressHistory m_history;
    ReviveSearch m_revive;
};

} // namespace bp
