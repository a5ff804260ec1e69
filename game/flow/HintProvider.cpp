/*
 * Copies a resting board into plain data, runs the solver on it and hands the answer over through
 * a single future. That future is also the busy flag: Request fills it, and taking the answer with
 * Poll or Wait empties it, which permits the next Request. The solver itself is one pointer shared
 * by all providers.
 */
#include "game/flow/HintProvider.h"

#include "game/board/ButtonPusherView.h"
#include "game/board/ConsumerView.h"
#include "game/board/PushableView.h"
#include "game/board/Stage.h"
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

std::optional<BoardPosition> HintProvider::Capture(const Stage& stage) {
    // A push or a moving block would give a half-finished position, so the capture is refused as a
    // whole.
    if (stage.IsPushingItem() || !stage.CurrentLevelData()) return std::nullopt;
    BoardPosition p;
    for (const PushableView* block : stage.Pushables) {
        if (block->IsMoving) return std::nullopt;
        p.Blocks.push_back(block->Pos);
    }
    for (const ConsumerView* hole : stage.Consumers)
        p.HoleCounts.push_back(hole->blockCount);
    for (const ButtonPusherView* button : stage.Buttons) {
        // A button with nothing waiting still adds an empty list, which keeps the index equal to
        // the button's: two blocks behind the second of three buttons give {}, {a, b}, {}.
        std::vector<int> ways;
        for (const PushableView* waiting : button->m_preSpawnPushables)
            ways.push_back(static_cast<int>(waiting->Direction));
        p.WaitingWays.push_back(std::move(ways));
    }
    return p;
}

bool HintProvider::Request(const Stage& stage) {
    // This local copy, captured by the search, keeps the solver alive even if SetSolver replaces
    // it meanwhile.
    std::shared_ptr<IHintSolver> solver = Solver();
    if (!solver || IsBusy()) return false;
    std::optional<BoardPosition> position = Capture(stage);
    if (!position) return false;
    auto level = std::make_shared<LevelData>(*stage.CurrentLevelData());
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads (a thread that never starts would leave the hint waiting
    // for ever): the search runs here, at once.
    std::promise<HintAnswer> answer;
    answer.set_value(solver->NextButton(*level, *position));
    m_pending = answer.get_future();
#else
    // The async policy is needed: a deferred task would never report ready to Poll's zero-length
    // wait.
    m_pending = std::async(std::launch::async, [solver, level, p = std::move(*position)] {
        return solver->NextButton(*level, p);
    });
#endif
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
