#include "game/ui/GameScreen.h"

#include "ads/AdScreen.h"
#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "framework/haptics/Vibrator.h"
#include "game/flow/GamePlay.h"
#include "game/flow/Guide.h"
#include "game/progress/Game.h"
#include "game/ui/ProgressUI.h"

#include <algorithm>
#include <string>

namespace bp {

namespace {
float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

// Kept in per-world state rather than in the screen, so other code can set it without holding a
// GameScreen.
struct ScreenFlags {
    bool NeedShowAnim = false;
};
} // namespace

bool& GameScreen::NeedShowAnim() {
    return engine::WorldState<ScreenFlags>().NeedShowAnim;
}

void GameScreen::Awake() {
    SetLevel(1);
    SetProgresss(0);
}

void GameScreen::SetLevel(int lv) {
    if (Progress) Progress->SetLevel(lv);
    if (LevelText) LevelText->SetText("LEVEL " + std::to_string(lv));
}

void GameScreen::SetProgresss(float p) {
    if (Progress) Progress->SetProgresss(p);
}

void GameScreen::OnGameStart() {
    if (SkipButton) SkipButton->SetActive(false);
    ClearHint();
    if (!Anim) {
        // The request is used up even with no animator, so it cannot carry over to a later start.
        NeedShowAnim() = false;
        return;
    }
    if (NeedShowAnim()) {
        NeedShowAnim() = false;
        Anim->Play("Show", -1, 0.f);
    } else {
        // Starting at normalized time 1 jumps to the end of the clip: the display is in place with
        // no visible motion.
        Anim->Play("Show", 0, 1.f);
    }
}

void GameScreen::OnGameFinished() {
    if (SkipButton) SkipButton->SetActive(false);
    if (HintButton) HintButton->SetActive(false);
}

void GameScreen::UpdateSkipButton() {
    if (!SkipButton) return;
    GamePlay* game = GamePlay::Instance();
    Ads* ads = Ads::Instance();
    bool wanted = game && !game->IsTutorialLevel() && GAWrapper::ShowAd() && ads &&
                  ads->IsRewardedVideoReady(AdPlacement::SkipReward);
    if (SkipButton->ActiveSelf() != wanted) SkipButton->SetActive(wanted);
}

void GameScreen::UpdateHintButton() {
    if (!HintButton) return;
    GamePlay* game = GamePlay::Instance();
    bool wanted = game && !game->IsTutorialLevel() && game->GameState == GameState::Gaming &&
                  !game->IsLevelWon() && HintProvider::HasSolver();
    if (HintButton->ActiveSelf() != wanted) HintButton->SetActive(wanted);
}

void GameScreen::OnClickHint() {
    GamePlay* game = GamePlay::Instance();
    if (!game || game->IsTutorialLevel() || game->GameState != GameState::Gaming || IsHintPending()) return;
    // The search comes first: what it finds decides whether the hint costs a video.
    m_hintWanted = true;
}

void GameScreen::OnHintFound(const HintAnswer& answer) {
    // No way to win is said at once and for nothing; only a real hint waits for a video.
    if (answer.Answer == HintAnswer::NoWay) {
        ShowHintAnswer(answer);
        return;
    }
    if (answer.Answer != HintAnswer::Button) return;
    GamePlay* game = GamePlay::Instance();
    Ads* ads = Ads::Instance();
    if (!game || !GAWrapper::ShowAd() || !ads || !ads->IsRewardedVideoReady(AdPlacement::SkipReward)) {
        ShowHintAnswer(answer); // free without a video
        return;
    }
    engine::Ref<GameScreen> self = this;
    const int level = game->CurrentLevel();
    const int attempt = m_hintAttempt;
    ads->ShowRewardedVideo(
        [self, level, attempt, answer](bool isReqSucc, bool isRewarded) {
            GamePlay* g = GamePlay::Instance();
            if (!isReqSucc || !isRewarded || !g || g->CurrentLevel() != level) return;
            // A watched hint video is the level's rewarded video: no interstitial follows on it.
            if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
            // The hint is for the board it was found on.
            if (self && self->m_hintAttempt == attempt && g->GameState == GameState::Gaming)
                self->ShowHintAnswer(answer);
        },
        AdPlacement::SkipReward);
}

void GameScreen::ShowHintAnswer(const HintAnswer& answer) {
    GamePlay* game = GamePlay::Instance();
    if (GAWrapper* ga = GAWrapper::Instance(); ga && game) ga->DE_Hint(game->CurrentLevel());
    if (answer.Answer == HintAnswer::Button && Guide) {
        Guide->ShowHint(answer.ButtonPosition);
        m_hintShown = true;
    } else if (answer.Answer == HintAnswer::NoWay) {
        if (NoWayNote) NoWayNote->SetActive(true);
        if (Guide)
            Guide->PointAtScreen([self = engine::Ref<const GameScreen>(this)] {
                return self ? self->ResetButtonScreenPoint() : engine::Vector2{};
            });
    }
}

engine::Vector2 GameScreen::ResetButtonScreenPoint() const {
    const engine::DeviceInfo& screen = engine::Device::Info();
    const engine::Vector2 canvas{float(screen.ScreenWidth), float(screen.ScreenHeight)};
    auto* rect = ResetButton ? dynamic_cast<engine::RectTransform*>(ResetButton->GetTransform()) : nullptr;
    auto* space = Guide ? dynamic_cast<engine::RectTransform*>(Guide->GetTransform()->Parent()) : nullptr;
    engine::Canvas* root = rect ? engine::Canvas::RootOf(rect) : nullptr;
    if (!rect || !space || !root) return {canvas.x * 0.5f, canvas.y * 0.5f};
    // The hand lays its point out over its parent's rectangle as over the screen. Both as the
    // canvas lays them out on this screen (a landscape one puts the reset in a column).
    const engine::Rect r = root->ScreenRectOf(rect), p = root->ScreenRectOf(space);
    if (p.width <= 0 || p.height <= 0) return {canvas.x * 0.5f, canvas.y * 0.5f};
    return {canvas.x * (r.x + r.width * 0.5f - p.x) / p.width,
            canvas.y * (r.y + r.height * 0.5f - p.y) / p.height};
}

void GameScreen::ClearHint() {
    m_hints.Cancel();
    m_hintWanted = false;
    ++m_hintAttempt; // a video still on its way shows nothing on the new board
    if (NoWayNote) NoWayNote->SetActive(false);
    GamePlay* game = GamePlay::Instance();
    // Levels 1 to 3 keep the tutorial's hand.
    if (m_hintShown || (game && !game->IsTutorialLevel())) {
        if (Guide) Guide->Hide();
    }
    m_hintShown = false;
}

void GameScreen::Update() {
    GamePlay* game = GamePlay::Instance();
    if (ResetButton) ResetButton->SetInteractable(!(game && game->IsLevelWon()));
    UpdateHintButton();
    {
        // Once the player moves the board, the hand's button may no longer be the answer.
        if (m_hintShown && HintProvider::IsBoardInPlayPushing()) {
            if (Guide) Guide->Hide();
            m_hintShown = false;
        }
        if (m_hintWanted && m_hints.RequestForBoardInPlay()) m_hintWanted = false;
        if (std::optional<HintAnswer> answer = m_hints.Poll()) OnHintFound(*answer);
    }
    if (!game || game->GameState != GameState::Gaming) return;
    float now = Now();
    if (now - m_lastClickSkipTime > 2.f && now - m_lastCheckVideoTime > 0.5f) {
        UpdateSkipButton();
        m_lastCheckVideoTime = now;
    }
}

void GameScreen::OnClickSkip() {
    m_lastClickSkipTime = Now();
    if (SkipButton) SkipButton->SetActive(false);
    Ads* ads = Ads::Instance();
    if (!ads) return;
    ads->ShowRewardedVideo(
        [](bool isReqSucc, bool isRewarded) {
            GamePlay* game = GamePlay::Instance();
            // The reward lands on the level it was asked on; a level already left is not skipped again.
            if (!isReqSucc || !isRewarded || !game || game->GameState != GameState::Gaming) return;
            if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = game->CurrentLevel();
            if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SkipClick(game->CurrentLevel());
            Game::User().AdvanceLevel();
            game->NextLevel();
        },
        AdPlacement::SkipReward);
}

void GameScreen::OnClickReset() {
    GamePlay* game = GamePlay::Instance();
    // A won level stays won: its end is already on the way to the next level.
    if (!game || game->IsLevelWon()) return;
    engine::Log::Info("reset game");
    GAWrapper* ga = GAWrapper::Instance();
    Ads* ads = Ads::Instance();
    // The reset does not wait for the interstitial: the callback only reports a played advert, and
    // the steps below run straight after the request.
    if (ads && game->CurrentLevel() >= GAWrapper::ResetAdStartLevel() && ads->CanPlayInterstitial())
        ads->ShowInterstitial([](bool isReqSucc, bool) {
            if (Ads* a = Ads::Instance(); a && isReqSucc) a->PlayedInterstitialAds();
        });
    if (ga) ga->PE_ResetClick(game->CurrentLevel());
    game->ResetCount += 1;
    // Comes before the board is reset, so no hint for the old position survives into the new one.
    ClearHint();
    game->ResetGame();
    game->EnterGameState();
    if (Anim) Anim->Play("Retry", 2, 0.f);
}

void GameScreen::LateUpdate() {
    // After the frame's moves, so that a board that came to rest in this frame takes the next tap.
    GamePlay* game = GamePlay::Instance();
    if (UndoButton) UndoButton->SetInteractable(game && game->CanUndo());
    // The bands' area ends above the banner strip while one shows.
    if (BandArea) BandArea->ExtraBottom = AdScreen::BannerHeightShown();
}

HudInsets GameScreen::BandReach() const {
    const engine::DeviceInfo& screen = engine::Device::Info();
    const float w = float(screen.ScreenWidth), h = float(screen.ScreenHeight);
    HudInsets reach;
    for (const engine::Ref<engine::RectTransform>& band : {TopBand, BottomBand}) {
        engine::Canvas* canvas = band ? engine::Canvas::RootOf(band.Get()) : nullptr;
        if (!canvas) continue;
        const engine::Rect r = canvas->ScreenRectOf(band.Get());
        if (r.width >= r.height) {
            if (r.y + r.height / 2 > h / 2)
                reach.Top = std::max(reach.Top, h - r.y);
            else
                reach.Bottom = std::max(reach.Bottom, r.y + r.height);
        } else {
            if (r.x + r.width / 2 < w / 2)
                reach.Left = std::max(reach.Left, r.x + r.width);
            else
                reach.Right = std::max(reach.Right, w - r.x);
            // Columns stand in the bands' area (the safe area, above the banner): the board
            // keeps inside it too.
            if (BandArea) {
                const engine::Rect area = canvas->ScreenRectOf(BandArea->GetTransform());
                reach.Bottom = std::max(reach.Bottom, area.y);
                reach.Top = std::max(reach.Top, h - (area.y + area.height));
            }
        }
    }
    return reach;
}

void GameScreen::OnClickUndo() {
    GamePlay* game = GamePlay::Instance();
    if (!game || !game->CanUndo()) return;
    // The hand's hint was for the position the undo leaves.
    ClearHint();
    game->Undo();
}

void GameScreen::OnClickSkin() {
    if (GAWrapper* ga = GAWrapper::Instance()) ga->DE_Shop();
}

void GameScreen::OnScoreChanged() {
    // A non-zero cor means a wait is running, so a burst of score changes gives one tick. Changes
    // at 0, 0.02 and 0.03 seconds vibrate once; one at 0.2 vibrates again. An inactive object is
    // skipped because the wait runs as its routine.
    if (cor || !GetGameObject()->ActiveInHierarchy()) return;
    Vibrator::ImpactLight();
    cor = StartRoutine(ScoreThrottleCo());
}

engine::Routine GameScreen::ScoreThrottleCo() {
    co_await engine::Seconds(0.05);
    // Reopens the gate for the next score change.
    cor = 0;
}

} // namespace bp
