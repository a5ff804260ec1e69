#include "game/flow/GamePlay.h"

#include "analytics/GAWrapper.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/AssetError.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/haptics/Vibrator.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/LevelManager.h"
#include "game/board/PushableView.h"
#include "game/board/RestingBoard.h"
#include "game/board/Stage.h"
#include "game/flow/CameraShake.h"
#include "game/flow/Guide.h"
#include "game/progress/Game.h"

#include <algorithm>
#include <limits>

namespace bp {

const char* GameStateName(GameState state) {
    switch (state) {
    case GameState::Hall:
        return "Hall";
    case GameState::Gaming:
        return "Gaming";
    case GameState::Result:
        return "Result";
    }
    // Covers a value outside the enumeration, which the switch does not catch.
    return "Hall";
}

namespace {
// How long the blocks take to come back after an undo or a revive: long enough to see where
// they went, short enough not to hold the player up.
constexpr float kRewindSeconds = 0.25f;

Guide* TutorialHand() {
    PlayView* view = GamePlay::View();
    return view ? view->TutorialHand() : nullptr;
}
GAWrapper* Analytics() {
    return GAWrapper::Instance();
}
void PlayHudClose() {
    if (PlayView* view = GamePlay::View()) view->CloseHud();
}
} // namespace

Stage* GamePlay::CurrentStage() {
    GamePlay* game = Instance();
    return game ? game->Stage.Get() : nullptr;
}

void GamePlay::Awake() {
    if (!ClaimInstance()) return;
    if (Stage) Stage->SetListener(this);
    GameState = bp::GameState::Hall;
    m_isStageReady = false;
    engine::Random::InitState(engine::Clock::Now().Millisecond());
    Game::User().Init();
    Game::LevelManager().Init();
    Game::SkinManager().Init();
    if (GameCamera) m_camInitPos = GameCamera->GetTransform()->Position();
    SetGroundQueue();
}

void GamePlay::OnDestroy() {
    if (IsInstance() && Stage && Stage->Listener() == this) Stage->SetListener(nullptr);
    ReleaseInstance();
}

void GamePlay::SetGroundQueue() {
    // The queue is set on the shared material, so other renderers using that material are affected
    // too.
    if (Ground && Ground->SharedMaterial()) Ground->SharedMaterial()->SetRenderQueue(2020);
}

void GamePlay::Start() {
    SetGroundQueue();
    ResetGame();
    EnterGameState();
    if (GAWrapper* ga = Analytics()) ga->DE_Enter();
}

void GamePlay::SetProgress(float progress) {
    m_progress = progress;
    if (PlayView* view = View()) view->SetProgresss(progress);
}

void GamePlay::SetScore(int32_t score) {
    m_score = score;
    if (PlayView* view = View()) view->SetScore(score);
}

ButtonPusherView* GamePlay::CurrentButton() const {
    return m_CurrenButton.Get();
}

// An id of 0 means that no result routine is waiting, which makes a repeated call harmless.
void GamePlay::StopResultRoutine() {
    if (m_resultRoutine) StopRoutine(m_resultRoutine);
    m_resultRoutine = 0;
}

void GamePlay::ResetGame() {
    // A reset during a lost level's end replays the level: the fail screen never opens.
    StopResultRoutine();
    m_revive.Cancel();
    m_won = false;
    SetGroundQueue();
    SetScore(0);
    m_isStageReady = false;
    engine::Time::SetTimeScale(1);
    if (BeltAudioSource) BeltAudioSource->Stop();
    m_CurrenButton.Reset();
    m_currentLevel = Game::User().LevelNum();
    SetProgress(0);
    if (Guide* hand = TutorialHand()) hand->GetGameObject()->SetActive(IsTutorialLevel());
    if (ResultParticle) {
        ResultParticle->Clear();
        ResultParticle->Stop();
    }
    if (GameCamera) {
        engine::Tweens::CompleteAll(GameCamera->GetTransform(), false);
        engine::Tweens::KillAll(GameCamera->GetTransform());
        GameCamera->GetTransform()->SetPosition(m_camInitPos);
    }
    StartRoutine(ResetGameCo());
}

engine::Routine GamePlay::ResetGameCo() {
    LoadLevel();
    m_isStageReady = true;
    // A new attempt: nothing to take back.
    m_history.Start(Stage ? CaptureRest(*Stage) : std::nullopt, GuideStep());
    co_return;
}

// Without a stage nothing is loaded. If reading the layout throws, levelData stays null and
// LoadStage clears the old board, so the previous level does not remain on screen.
void GamePlay::LoadLevel() {
    if (!Stage) return;
    std::shared_ptr<LevelData> levelData;
    std::string path = LevelManager::LayoutPath(m_currentLevel);
    try {
        levelData = Game::LevelManager().GetLevelData(m_currentLevel);
    } catch (const engine::AssetError& e) {
        // A damaged layout shows an empty board rather than ending the game.
        engine::Log::Error(e.what());
    }
    Stage->LoadStage(levelData, path);
    if (GameCamera) {
        engine::Transform* cam = GameCamera->GetTransform();
        engine::Vector3 p = cam->Position();
        // Centres the camera on the level's pieces, not on the grid: pieces from x 1 to 5 put it
        // at 3 plus CameraOffsetX. Height and depth are kept.
        cam->SetPosition({Stage->GetCenterX() + CameraOffsetX, p.y, p.z});
    }
}

void GamePlay::EnterGameState() {
    GameState = bp::GameState::Gaming;
    if (PlayView* view = View()) view->ShowAttempt(m_currentLevel, m_progress, m_score);
    engine::Time::SetTimeScale(1);
    Game::User().CurrentPlayCount += 1;
    if (ResultParticle) {
        ResultParticle->Clear();
        ResultParticle->Stop();
    }
    if (GAWrapper* ga = Analytics()) ga->OnProgressionStart(m_currentLevel);
}

void GamePlay::Play() {
    ResetGame();
    EnterGameState();
}

void GamePlay::Restart() {
    ResetGame();
    EnterGameState();
}

void GamePlay::NextLevel() {
    if (PlayView* view = View()) view->PlayEntryFromStart();
    ResetGame();
    EnterGameState();
}

void GamePlay::Revive() {
    const size_t steps = m_history.Size();
    // Without a search (none was asked for), the position before the last press.
    size_t back = 1;
    if (std::optional<size_t> found = m_revive.Wait()) back = *found + 1;
    EnterGameState();
    RestoreSteps(steps - std::min(back, steps));
}

void GamePlay::StartReviveSearch() {
    const LevelData* level = Stage ? Stage->CurrentLevelData() : nullptr;
    if (!level) return;
    SettleHistory();
    // The positions before the last press, the one before that, ... back to the level's start.
    std::vector<RestingBoard> latestFirst;
    for (size_t count = m_history.Size(); count-- > 0;) {
        std::optional<RestingBoard> position = m_history.PositionAfter(*level, count);
        if (!position) break; // the model cannot reach further back: the search stops here
        latestFirst.push_back(std::move(*position));
    }
    m_revive.Start(*level, std::move(latestFirst));
}

bool GamePlay::CanUndo() {
    SettleHistory();
    return GameState == bp::GameState::Gaming && m_isStageReady && Stage && !m_history.IsStepOpen() &&
           m_history.Size() > 0 && IsAtRest(*Stage);
}

bool GamePlay::Undo() {
    if (!CanUndo() || !RestoreSteps(m_history.Size() - 1)) return false;
    if (GAWrapper* ga = Analytics()) ga->DE_Undo(m_currentLevel);
    return true;
}

bool GamePlay::RestoreSteps(size_t count) {
    const LevelData* level = Stage ? Stage->CurrentLevelData() : nullptr;
    if (!level) return false;
    std::optional<RestingBoard> position = m_history.PositionAfter(*level, count);
    if (!position) return false;
    std::vector<engine::Vector3> before;
    for (const PushableView* block : Stage->Pushables)
        before.push_back(block->GetTransform()->Position());
    m_CurrenButton.Reset();
    if (BeltAudioSource) BeltAudioSource->Stop();
    Stage->LoadStage(Stage->SharedLevelData());
    if (!ApplyRest(*Stage, *position)) {
        // Never expected: the position came from this layout. The level's start is a safe place.
        engine::Log::Error("the kept position does not fit the board; the level starts again");
        Stage->LoadStage(Stage->SharedLevelData());
        RestoreGuide(0);
        m_history.Start(CaptureRest(*Stage), GuideStep());
        return false;
    }
    RestoreGuide(m_history.GuideStepAfter(count));
    if (std::optional<RestingBoard> now = CaptureRest(*Stage)) m_history.Truncate(count, *now);
    for (size_t i = 0; i < before.size() && i < Stage->Pushables.size(); ++i)
        Stage->Pushables[i]->Rewind(before[i], kRewindSeconds);
    return true;
}

int GamePlay::GuideStep() const {
    Guide* hand = TutorialHand();
    const LevelData* level = Stage ? Stage->CurrentLevelData() : nullptr;
    if (!hand || !level || !IsTutorialLevel()) return 0;
    return static_cast<int>(level->HintData.size() - hand->Pending().size());
}

void GamePlay::RestoreGuide(int step) {
    Guide* hand = TutorialHand();
    const LevelData* level = Stage ? Stage->CurrentLevelData() : nullptr;
    if (!hand || !level || !IsTutorialLevel()) return;
    hand->GetGameObject()->SetActive(true);
    hand->Reset(*level);
    for (int i = 0; i < step && !hand->Pending().empty(); ++i)
        hand->OnClickButton(hand->Pending().front());
}

void GamePlay::SettleHistory() {
    if (!Stage || !m_history.IsStepOpen()) return;
    const LevelData* level = Stage->CurrentLevelData();
    if (!level) return;
    if (std::optional<RestingBoard> rest = CaptureRest(*Stage)) m_history.OnRest(*level, *rest, GuideStep());
}

void GamePlay::RecordPress(const ButtonPusherView& button) {
    if (GameState != bp::GameState::Gaming || !Stage) return;
    const auto& buttons = Stage->Buttons;
    auto it = std::find(buttons.begin(), buttons.end(), &button);
    if (it == buttons.end()) return;
    m_history.OnPress(static_cast<int>(it - buttons.begin()), IsAtRest(*Stage), GuideStep());
}

void GamePlay::OnPointerDown(engine::PointerEventData&) {
    if (!m_isStageReady) return;
    if (GameState != bp::GameState::Gaming) return;
    m_CurrenButton.Reset();
    if (!GameCamera) return;
    engine::Ray ray = GameCamera->ScreenPointToRay(engine::Input::PointerPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, 3.4028235e38f, ButtonMask)) return;
    for (engine::Transform* t = hit.HitTransform; t; t = t->Parent())
        if (auto* button = t->GetGameObject()->GetComponent<ButtonPusherView>()) {
            m_CurrenButton = button;
            button->OnButtonPressed();
            return;
        }
}

void GamePlay::OnPointerUp(engine::PointerEventData&) {
    if (ButtonPusherView* button = m_CurrenButton.Get()) button->OnButtonReleased();
}

void GamePlay::OnDrag(engine::PointerEventData&) {}

void GamePlay::EnterResultState() {
    if (GameState == bp::GameState::Result) return;
    GameState = bp::GameState::Result;
    IsNewRecord = false;
    User& user = Game::User();
    if (m_score > user.BestScore.Value()) {
        user.BestScore.SetValue(m_score);
        IsNewRecord = true;
    }
    if (PlayView* view = View()) view->ShowLevelEnd();
}

void GamePlay::GameSuccess() {
    // The first result stands: a failure that the stage scheduled a second ago is dropped if the
    // level has been won meanwhile.
    if (GameState == bp::GameState::Result) return;
    Vibrator::VibratorMedium();
    EnterResultState();
    m_won = true;
    m_resultRoutine = StartRoutine(GameSuccessCo());
}

engine::Routine GamePlay::GameSuccessCo() {
    co_await engine::Seconds(0.3);
    if (ResultParticle) ResultParticle->Play();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("Confetti", 1);
    co_await engine::Seconds(0.583);
    PlayHudClose();
    co_await engine::Seconds(0.417);
    m_resultRoutine = 0;
    Game::User().AdvanceLevel();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("LevelComplete", 1);
    if (PlayView* view = View()) view->ShowSuccScreen();
    if (GAWrapper* ga = Analytics()) {
        ga->OnProgressionComplete(m_currentLevel);
        ga->PE_ResetClickCount(m_currentLevel, ResetCount);
    }
    ResetCount = 0;
    engine::Log::Info("Pass Level :" + std::to_string(m_currentLevel));
}

void GamePlay::GameFail(bool) {
    if (GameState == bp::GameState::Result) return;
    engine::Device::Vibrate();
    EnterResultState();
    m_won = false;
    m_resultRoutine = StartRoutine(GameFailCo());
    // The revive's position is looked for while the fail screen and its video play.
    StartReviveSearch();
}

engine::Routine GamePlay::GameFailCo() {
    if (GameCamera)
        if (auto* shake = GameCamera->GetComponent<CameraShake>()) shake->ShakeIt();
    co_await engine::Seconds(0.3);
    PlayHudClose();
    co_await engine::Seconds(0.417);
    m_resultRoutine = 0;
    if (PlayView* view = View()) view->ShowFailUI();
    if (GAWrapper* ga = Analytics()) ga->OnProgressionFailScore(m_currentLevel);
}

void GamePlay::OnBoardLoading(const LevelData& level) {
    if (!IsTutorialLevel()) return;
    if (Guide* hand = TutorialHand()) hand->Reset(level);
}

void GamePlay::OnButtonReleased(const ButtonPusherView& button, bool pushUnderWay) {
    RecordPress(button);
    // A press made while blocks still move does not count as following the hand.
    if (!IsTutorialLevel() || pushUnderWay || !button.Data) return;
    if (Guide* hand = TutorialHand()) hand->OnClickButton(Grid(button.Data->Position));
}

void GamePlay::OnBeltsRunning(bool running) {
    if (!BeltAudioSource) return;
    if (!running)
        BeltAudioSource->Stop();
    else if (!BeltAudioSource->IsPlaying())
        BeltAudioSource->Play();
}

// Stage entries are counted from the level where the feature starts. With a start level of 5,
// level 5 gives k = 0 and reads entry 1, while level 4 gives -1 and has no double reward. Without
// analytics the start is 1, so level 7 reads entry 7.
bool GamePlay::HasDoubleReward() const {
    GAWrapper* ga = Analytics();
    int k = m_currentLevel - (ga ? ga->DoubleRewardStartLevel() : 1);
    if (k < 0) return false;
    return Game::LevelManager().GetStageInfo(k + 1).DoubleReward;
}

// Uses the same counting with a start level of its own: starting at 10, level 12 reads entry 3,
// and levels before 10 give 0 points.
int32_t GamePlay::GetLevelPoint() const {
    GAWrapper* ga = Analytics();
    int k = m_currentLevel - (ga ? ga->ParkingPopStartLevel() : 1);
    if (k < 0) return 0;
    return Game::LevelManager().GetStageInfo(k + 1).Point;
}

} // namespace bp
