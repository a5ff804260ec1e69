#pragma once
// The attempt's way back: the presses that made each position since the level's start, in steps
// the undo takes back one at a time and the revive walks back through. A position is worked out
// again from its presses by the rules model; the board's own position is kept only where the
// model cannot give it (a press while blocks still moved, or a model that disagrees with the
// board), so a kept step is always exact.

#include "game/board/LevelData.h"
#include "game/board/RestingBoard.h"

#include <optional>
#include <vector>

namespace bp {

class PressHistory {
public:
    // A new attempt: the board's position at the level's start, and the tutorial's step there.
    void Start(std::optional<RestingBoard> start, int guideStep);

    // The steps that undo can take back (an open step is not one yet).
    size_t Size() const { return m_steps.size() - (m_open ? 1 : 0); }
    // A press is under way: its step closes when the board comes to rest.
    bool IsStepOpen() const { return m_open; }
    // Closed steps that keep the board's own position, since the model did not give it.
    size_t KeptCount() const;

    // A release that fired a button: a press with no step open opens one; a press while a step is
    // open (its blocks still move) joins it, and undo takes them back together, to the rest before.
    // Only a step of one press made at rest is worked out again by the model.
    void OnPress(int button, bool atRest, int guideStep);
    // The board came to rest: the open step closes, or is dropped when it changed nothing.
    void OnRest(const LevelData& level, const RestingBoard& rest, int guideStep);

    // The position after the first `count` steps (0: the level's start); none before Start.
    std::optional<RestingBoard> PositionAfter(const LevelData& level, size_t count) const;
    // The tutorial's step (hints followed) after the first `count` steps.
    int GuideStepAfter(size_t count) const;
    // Keeps the first `count` steps: the board is back at `now`, the position after them.
    void Truncate(size_t count, const RestingBoard& now);

private:
    struct Step {
        std::vector<int> Presses; // the first opened the step, the others came while it moved
        bool AtRest = true;       // every press came on a board at rest
        int GuideBefore = 0;      // the tutorial's step before the first press
        int GuideAfter = 0;
        std::optional<RestingBoard> Kept; // the board's position after the step, where needed
    };
    // The model's position after the first `count` steps, from the nearest kept one (or the start).
    std::optional<RestingBoard> Replay(const LevelData& level, size_t count) const;

    std::optional<RestingBoard> m_start;
    int m_startGuide = 0;
    std::vector<Step> m_steps;
    std::optional<RestingBoard> m_now; // the board's position after the last closed step
    bool m_open = false;
};

} // namespace bp
