#include "game/flow/PressHistory.h"

#include "game/board/BoardReplay.h"

namespace bp {

void PressHistory::Start(std::optional<RestingBoard> start, int guideStep) {
    m_start = start;
    m_startGuide = guideStep;
    m_now = std::move(start);
    m_steps.clear();
    m_open = false;
}

void PressHistory::OnPress(int button, bool atRest, int guideStep) {
    if (m_open) {
        m_steps.back().Presses.push_back(button);
        m_steps.back().AtRest = false;
        return;
    }
    Step step;
    step.Presses = {button};
    step.AtRest = atRest;
    step.GuideBefore = guideStep;
    m_steps.push_back(std::move(step));
    m_open = true;
}

void PressHistory::OnRest(const LevelData& level, const RestingBoard& rest, int guideStep) {
    if (!m_open) return;
    m_open = false;
    Step& step = m_steps.back();
    if (m_now && *m_now == rest && guideStep == step.GuideBefore) {
        m_steps.pop_back(); // nothing moved: there is nothing to take back
        return;
    }
    step.GuideAfter = guideStep;
    if (step.AtRest && step.Presses.size() == 1 && m_now) {
        std::optional<RestingBoard> model = Replay(level, m_steps.size());
        if (!model || *model != rest) step.Kept = rest;
    } else {
        step.Kept = rest;
    }
    m_now = rest;
}

std::optional<RestingBoard> PressHistory::Replay(const LevelData& level, size_t count) const {
    size_t first = count;
    while (first > 0 && !m_steps[first - 1].Kept)
        --first;
    const RestingBoard* from = first > 0 ? &*m_steps[first - 1].Kept : nullptr;
    if (first == count) return from ? *from : m_start;
    std::vector<int> presses;
    for (size_t i = first; i < count; ++i)
        presses.push_back(m_steps[i].Presses.front());
    return PlayPresses(level, from, presses);
}

std::optional<RestingBoard> PressHistory::PositionAfter(const LevelData& level, size_t count) const {
    if (count > Size()) return std::nullopt;
    if (count == 0) return m_start;
    if (m_steps[count - 1].Kept) return m_steps[count - 1].Kept;
    return Replay(level, count);
}

size_t PressHistory::KeptCount() const {
    size_t kept = 0;
    for (size_t i = 0; i < Size(); ++i)
        kept += m_steps[i].Kept ? 1 : 0;
    return kept;
}

int PressHistory::GuideStepAfter(size_t count) const {
    if (count == 0 || count > m_steps.size()) return m_startGuide;
    return m_steps[count - 1].GuideAfter;
}

void PressHistory::Truncate(size_t count, const RestingBoard& now) {
    if (count < m_steps.size()) m_steps.resize(count);
    m_open = false;
    m_now = now;
}

} // namespace bp
