#pragma once
// Where a revive takes the board: the latest position of the attempt from which the level can
// still be won, as the hint's solver decides, looked for off the main thread while the fail
// screen and its video play.

#include "game/flow/HintProvider.h"

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace bp {

class ReviveSearch {
public:
    // Looks through the positions, latest first, for the first one the solver can win from; the
    // last of them (the level's start) when none.
    void Start(const LevelData& level, std::vector<RestingBoard> latestFirst);
    bool IsRunning() const { return m_pending.valid(); }
    // The index of the position found, once the search has ended (waiting for it); none when no
    // search was started.
    std::optional<size_t> Wait();
    // Drops the search; the position being searched is finished, the others are not started.
    void Cancel();
    ~ReviveSearch() { Cancel(); }

private:
    std::future<size_t> m_pending;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

} // namespace bp
