#include "game/flow/ReviveSearch.h"

#include "game/flow/Background.h"

namespace bp {

void ReviveSearch::Start(const LevelData& level, std::vector<RestingBoard> latestFirst) {
    Cancel();
    if (latestFirst.empty()) return;
    std::shared_ptr<IHintSolver> solver = HintProvider::CurrentSolver();
    auto copy = std::make_shared<LevelData>(level);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_cancelled = cancelled;
    m_pending = RunInBackground([solver, copy, cancelled, positions = std::move(latestFirst)]() -> size_t {
        const size_t last = positions.size() - 1;
        // Without a solver the revive takes back the last press, as a player would.
        if (!solver) return 0;
        for (size_t i = 0; i < last && !*cancelled; ++i)
            if (solver->NextButton(*copy, positions[i]).Answer == HintAnswer::Button) return i;
        return last;
    });
}

std::optional<size_t> ReviveSearch::Wait() {
    if (!m_pending.valid()) return std::nullopt;
    size_t found = m_pending.get();
    m_cancelled.reset();
    return found;
}

void ReviveSearch::Cancel() {
    if (m_cancelled) *m_cancelled = true;
    if (m_pending.valid()) m_pending.wait();
    m_pending = {};
    m_cancelled.reset();
}

} // namespace bp
