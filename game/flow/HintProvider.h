#pragma once
// The hint from any position: the board's position at rest goes to a solver that the app hands in
// through this interface (the game knows the rules only by playing them), and the next button of a
// shortest win, or that no win is left, comes back. The search runs off the main thread; the
// screen polls for the answer once a frame.

#include "game/board/LevelData.h"
#include "game/board/RestingBoard.h"

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace bp {

class Stage;

struct HintAnswer {
    enum Kind { Button, NoWay, Won, Unknown };
    Kind Answer = Unknown;
    Vector3Int ButtonPosition; // for Button: the cell of the button to press next
    int Presses = 0;           // for Button: taps of the shortest win, this one included
};

class IHintSolver {
public:
    virtual ~IHintSolver() = default;
    // Runs off the main thread on copies: it must not touch the scene.
    virtual HintAnswer NextButton(const LevelData& level, const RestingBoard& position) = 0;
};

class HintProvider {
public:
    // The app hands its solver in once at start; without one no hint is offered.
    static void SetSolver(std::shared_ptr<IHintSolver> solver);
    static bool HasSolver();
    static std::shared_ptr<IHintSolver> CurrentSolver();

    // The board's position when it is at rest (no block moving or waiting to drop, no push
    // running); none otherwise.
    static std::optional<RestingBoard> Capture(const Stage& stage);

    // Starts a search from the board's position; false when there is no solver or level, the
    // board is not at rest, or a search is already running.
    bool Request(const Stage& stage);
    // The same for the board in play (GamePlay::CurrentStage).
    bool RequestForBoardInPlay();
    // Whether the board in play has a push or a dispense under way.
    static bool IsBoardInPlayPushing();
    bool IsBusy() const { return m_pending.valid(); }
    // The answer, once, when the search has ended; none before.
    std::optional<HintAnswer> Poll();
    // Waits for the running search and gives its answer (none when there is no search).
    std::optional<HintAnswer> Wait();
    // Waits for the running search to end, leaving its answer for Poll.
    void WaitReady() const {
        if (m_pending.valid()) m_pending.wait();
    }
    // Drops a running search (a new level, a reset): its answer is never given.
    void Cancel();
    ~HintProvider() { Cancel(); }

private:
    std::future<HintAnswer> m_pending;
};

} // namespace bp
