#include "app/sim/AutoPlayer.h"

#include "app/sim/BoardTouch.h"
#include "app/sim/ScreenProbe.h"
#include "engine/render/Camera.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/ui/ShopScreen.h"
#include "platform/Focus.h"
#include "sdk/ads/HouseAds.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace bp::app {

namespace {

// How likely each button is taken when a tap can reach it, against the other reachable ones. The
// way on (next, continue, resume) weighs most, so the game always moves forward; the HUD's own
// buttons weigh little against the board (kBoard), so most moves in play are presses.
struct Choice {
    const char* Name;
    double Weight;
};
constexpr double kBoard = 40;
constexpr std::array kChoices = {
    Choice{"NextButton", 20},    Choice{"PausedScreen", 20},  Choice{"ContinueButton", 1},
    Choice{"ReviveButton", 4},   Choice{"RestartButton", 3},  Choice{"BtnNoThanks", 3},
    Choice{"UseButton", 6},      Choice{"BtnCancel", 3},      Choice{"BtnGet", 12},
    Choice{"BtnNoThank", 2},     Choice{"Buy100Button", 12},  Choice{"Buy1000Button", 12},
    Choice{"NextPageButton", 2}, Choice{"LastPageButton", 2}, Choice{"CloseButton", 4},
    Choice{"Item1", 0.3},        Choice{"Item4", 0.3},        Choice{"Item8", 0.3},
    Choice{"SkinButton", 0.6},   Choice{"PauseButton", 0.3},  Choice{"SkipButton", 0.3},
    Choice{"HintButton", 0.5},   Choice{"ResetButton", 0.2},  Choice{"SettingButton", 0.2},
    Choice{"SoundButton", 1},    Choice{"VibratorButton", 1},
};
// A lost focus in play, now and then: the store flushes and the pause screen opens.
constexpr double kFocusLoss = 0.2;
// Off the board, a move that waits: an offer's video button may still be loading.
constexpr double kWait = 2;
// A level that random presses have not won in this long is skipped (behind a video) when it can
// be: later levels are made hard to win by chance, and the player should see them too.
constexpr double kStuckSeconds = 180;
constexpr double kSkipWhenStuck = 20;
// A rewarded video closed before its end (no reward), once it can be closed, per move.
constexpr double kVideoClosedEarly = 0.1;

void Tap(std::string_view name) {
    if (engine::Transform* target = FindShown(name)) {
        const engine::Vector2 at = CentreOf(target);
        QueuePointer(engine::PointerEvent::Type::Down, at);
        QueuePointer(engine::PointerEvent::Type::Up, at);
    }
}

} // namespace

AutoPlayer::AutoPlayer(Reach reach, uint32_t seed) : m_reach(reach), m_random(seed) {}

void AutoPlayer::Tell(Event event, std::string_view detail) {
    if (OnEvent) OnEvent(event, detail);
}

void AutoPlayer::Frame(double now) {
    m_now = now;
    if (m_reach == Reach::WholeGame) Watch();
    if (now < m_next) return;
    m_next = now + kInterval;
    if (m_reach == Reach::Board) {
        TapTheBoard();
        return;
    }
    Move();
}

// What happened since the last frame: a level begun, a roulette started or ended, a video.
void AutoPlayer::Watch() {
    GamePlay* game = GamePlay::Instance();
    if (game && game->GameState == GameState::Gaming && game->CurrentLevel() != m_watchedLevel) {
        m_watchedLevel = game->CurrentLevel();
        m_levelSince = m_now;
        ++m_levels;
        Tell(Event::LevelStarted, std::to_string(m_watchedLevel));
    }
    ShopScreen* shop = ShopScreen::Instance();
    const bool roulette = shop && shop->IsRouletteRunning();
    if (roulette != m_rouletteSeen) {
        m_rouletteSeen = roulette;
        if (roulette) ++m_purchases;
        Tell(roulette ? Event::PurchaseStarted : Event::PurchaseShown, {});
    }
    const auto& ad = sdk::HouseAds::Shown();
    const bool video = ad && ad->Format == sdk::AdFormat::Rewarded;
    if (video && !m_videoSeen) Tell(Event::VideoStarted, {});
    m_videoSeen = video;
}

void AutoPlayer::Move() {
    if (m_focusLost) {
        m_focusLost = false;
        platform::OnFocusChanged.Invoke(true);
        return;
    }
    if (CloseOrWaitForTheAd() || TapAScreenButton()) return;
    TapTheBoard();
}

// A full-screen ad is closed once it can be; a rewarded video mostly watched to its end.
bool AutoPlayer::CloseOrWaitForTheAd() {
    const auto& ad = sdk::HouseAds::Shown();
    if (!ad) return false;
    if (!ad->CanClose()) return true;
    if (ad->Format == sdk::AdFormat::Rewarded && !ad->Rewarded &&
        std::uniform_real_distribution<double>(0, 1)(m_random) >= kVideoClosedEarly)
        return true;
    if (ad->Rewarded) Tell(Event::VideoWatched, {});
    sdk::HouseAds::Close();
    return true;
}

// One of the reachable buttons, drawn by weight; the board has its own weight while a level is
// played. False when the board's turn came up.
bool AutoPlayer::TapAScreenButton() {
    const std::vector<std::string> reachable = ReachableNames();
    std::vector<const Choice*> offered;
    std::vector<double> weights;
    const bool stuck = m_now - m_levelSince > kStuckSeconds;
    for (const Choice& choice : kChoices) {
        if (std::find(reachable.begin(), reachable.end(), choice.Name) == reachable.end()) continue;
        offered.push_back(&choice);
        weights.push_back(stuck && std::string_view(choice.Name) == "SkipButton" ? kSkipWhenStuck
                                                                                 : choice.Weight);
    }
    GamePlay* game = GamePlay::Instance();
    const bool inPlay = game && game->GameState == GameState::Gaming &&
                        std::find(reachable.begin(), reachable.end(), "PauseButton") != reachable.end();
    if (offered.empty() && !inPlay) return false;
    weights.push_back(inPlay ? kBoard : kWait);
    if (inPlay) weights.push_back(kFocusLoss);
    const size_t pick = std::discrete_distribution<size_t>(weights.begin(), weights.end())(m_random);
    if (pick < offered.size()) {
        Tap(offered[pick]->Name);
        return true;
    }
    if (pick == offered.size()) return !inPlay; // the board's turn, or a wait
    m_focusLost = true;
    platform::OnFocusChanged.Invoke(false);
    return true;
}

void AutoPlayer::TapTheBoard() {
    GamePlay* game = GamePlay::Instance();
    if (!game || !game->GameCamera || !game->Stage || game->Stage->Buttons.empty()) return;
    const auto& buttons = game->Stage->Buttons;
    // In turn for a measured run, the same every time; at random for a whole game, so that a
    // level whose buttons in turn never win is still won now and then.
    const size_t index = m_reach == Reach::Board
                             ? m_index++ % buttons.size()
                             : std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(m_random);
    const ButtonPusherView* button = buttons[index];
    if (!button || !button->Data) return;
    QueueCellTouch(button->Data->Position.X, button->Data->Position.Z, true);
    ++m_taps;
}

} // namespace bp::app
