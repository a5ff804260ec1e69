#include "engine/tween/TweenSystem.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
TweenSystem* g_current = nullptr;

bool RunsItself(const Tween& tween) {
    return tween.IsPlaying() && !tween.InSequence();
}
} // namespace

TweenSystem::TweenSystem() {
    g_current = this;
}

TweenSystem::~TweenSystem() {
    KillEverything();
    if (g_current == this) g_current = nullptr;
}

TweenSystem* TweenSystem::Current() {
    return g_current;
}

void TweenSystem::AfterRoutines(Scene&) {
    Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // By index up to the count at the start: callbacks may add tweens (they wait for the next
    // step), and nothing leaves the list until the walk is over.
    bool anyEnded = false;
    size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = *m_tweens[i];
        if (!RunsItself(tween)) { // ended or placed in a sequence since the last step
            anyEnded = true;
            continue;
        }
        // Time counts from the step of the frame the tween was made in.
        double delta = tween.m_ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        if (tween.m_bornFrame == m_frame) delta = 0;
        tween.MoveTo(tween.m_position + delta, true);
        anyEnded |= !tween.IsPlaying();
    }
    if (anyEnded) RemoveEnded();
}

void TweenSystem::RemoveEnded() {
    size_t kept = 0;
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        if (RunsItself(*m_tweens[i])) {
            if (kept != i) m_tweens[kept] = std::move(m_tweens[i]);
            ++kept;
        } else {
            m_ended.push_back(std::move(m_tweens[i]));
        }
    }
    m_tweens.resize(kept);
    m_ended.clear(); // destroyed once the list is whole again
}

void TweenSystem::Add(TweenPtr tween) {
    if (!tween) return;
    tween->m_bornFrame = m_frame;
    m_tweens.push_back(std::move(tween));
}

template <class F> int TweenSystem::ForTarget(const Object* target, F&& action) {
    if (!target) return 0;
    int ended = 0;
    size_t count = m_tweens.size(); // tweens started by callbacks on the way are left alone
    for (size_t i = 0; i < count; ++i) {
        TweenPtr tween = m_tweens[i]; // the action runs callbacks, which may add to the list
        if (RunsItself(*tween) && tween->Target() == target) {
            action(*tween);
            ++ended;
        }
    }
    return ended;
}

int TweenSystem::KillAll(const Object* target, bool complete) {
    return ForTarget(target, [complete](Tween& tween) { tween.Kill(complete); });
}

int TweenSystem::CompleteAll(const Object* target, bool withCallbacks) {
    return ForTarget(target, [withCallbacks](Tween& tween) { tween.CompleteNow(withCallbacks); });
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const TweenPtr& tween : m_tweens)
        if (RunsItself(*tween) && tween->Target() == target) return true;
    return false;
}

int TweenSystem::KillEverything() {
    int killed = 0;
    size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenPtr tween = m_tweens[i];
        if (RunsItself(*tween)) {
            tween->Kill();
            ++killed;
        }
    }
    return killed;
}

size_t TweenSystem::PlayingCount() const {
    size_t playing = 0;
    for (const TweenPtr& tween : m_tweens)
        if (RunsItself(*tween)) ++playing;
    return playing;
}

} // namespace engine
