#include "game/flow/HintProvider.h"

#include "game/board/Stage.h"
#include "game/flow/Background.h"
#include "game/flow/GamePlay.h"

#include <chrono>

namespace bp {

namespace {

std::shared_ptr<IHintSolver>& Solver() {
    static std::shared_ptr<IHintSolver> solver;
    return solver;
}

} // namespace

void HintProvider::SetSolver(std::shared_ptr<IHintSolver> solver) {
    Solver() = std::move(solver);
}

bool HintProvider::HasSolver() {
    return Solver() != nullptr;
}

std::shared_ptr<IHintSolver> HintProvider::CurrentSolver() {
    return Solver();
}

std::optional<RestingBoard> HintProvider::Capture(const Stage& stage) {
    return CaptureRest(stage);
}

bool HintProvider::Request(const Stage& stage) {
    std::shared_ptr<IHintSolver> solver = Solver();
    if (!solver || IsBusy()) return false;
    std::optional<RestingBoard> position = Capture(stage);
    if (!position) return false;
    auto level = std::make_shared<LevelData>(*stage.CurrentLevelData());
    m_pending =
        RunInBackground([solver, level, p = std::move(*position)] { return solver->NextButton(*level, p); });
    return true;
}

bool HintProvider::RequestForBoardInPlay() {
    Stage* stage = GamePlay::CurrentStage();
    return stage && Request(*stage);
}

bool HintProvider::IsBoardInPlayPushing() {
    Stage* stage = GamePlay::CurrentStage();
    return stage && stage->IsPushingItem();
}

std::optional<HintAnswer> HintProvider::Poll() {
    // Validity is tested first because waiting on an empty future is undefined; the zero wait asks
    // without holding up the frame.
    if (!m_pending.valid() || m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return std::nullopt;
    return m_pending.get();
}

std::optional<HintAnswer> HintProvider::Wait() {
    if (!m_pending.valid()) return std::nullopt;
    return m_pending.get();
}

void HintProvider::Cancel() {
    // This blocks the caller for as long as the search still needs, since the solver gets no stop
    // signal.
    if (m_pending.valid()) m_pending.wait(); // the search works on copies; it ends on its own
    m_pending = {};
}

} // namespace bp
