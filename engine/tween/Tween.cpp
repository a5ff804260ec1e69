/*
 * Keeps a tween's clock and its life from first update to end. MoveTo advances the playhead, takes
 * off the delay, folds the rest into one pass and gives that time to the virtual Render;
 * CompleteNow jumps straight to the end. Both call Begin once before the first Render, and both
 * check the target first, so a destroyed one is never read or written. All endings go through
 * Stop.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween::Tween(Object* target, double duration)
    : m_target(target ? target->GetHandle() : nullptr), m_duration(std::max(0.0, duration)),
      m_ease(Tweens::DefaultEase()) {}

void Tween::Kill(bool complete) {
    if (complete) {
        Complete();
        return;
    }
    if (!IsPlaying()) return;
    auto keepAlive = weak_from_this().lock(); // what Release drops may hold the last reference
    Stop(State::Killed);
}

void Tween::Complete() {
    CompleteNow(true);
}

TweenPtr Tween::SetEase(Ease ease) {
    m_ease = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    m_delay = std::max(0.f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
    m_ignoreTimeScale = ignoreTimeScale;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    if (AcceptsLoops()) {
        m_loops = loops == 0 ? 1 : loops;
        m_loopType = type;
    } else {
        Log::Warning("Tween::SetLoops: a sequence plays once; loops ignored");
    }
    return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
    m_onComplete = std::move(callback);
    return shared_from_this();
}

float Tween::Elapsed() const {
    // With a delay of 1 and the playhead at 0.4, the difference of -0.6 is reported as 0.
    return static_cast<float>(std::clamp(m_position - m_delay, 0.0, PlayTime()));
}

double Tween::PlayTime() const {
    if (m_duration <= 0) return 0; // ends at its first update, whatever its loops
    if (m_loops < 0) return std::numeric_limits<double>::infinity();
    return m_duration * m_loops;
}

double Tween::EndTime() const {
    // An even number of yoyo passes ends back at the start: 2 loops give 0, 3 give the full
    // duration.
    bool endsBackwards = m_loopType == LoopType::Yoyo && m_loops > 0 && m_loops % 2 == 0 && m_duration > 0;
    return endsBackwards ? 0 : m_duration;
}

void Tween::MoveTo(double position, bool callbacks) {
    if (!IsPlaying()) return;
    if (TargetGone()) {
        Stop(State::Killed);
        return;
    }
    // The playhead never runs backwards, even if the caller passes an earlier position.
    m_position = std::max(m_position, position);
    double t = m_position - m_delay;
    if (t < -kTimeEpsilon) return; // still waiting out the delay
    if (!m_begun) {
        m_begun = true;
        Begin();
    }
    if (m_loops == 1) { // most tweens: one pass, no loop arithmetic
        if (t + kTimeEpsilon >= m_duration) {
            Render(m_duration, callbacks);
            // Render can run code that kills this tween; finishing then would turn the kill into a
            // completion.
            if (IsPlaying()) Finish(callbacks);
        } else {
            Render(std::max(t, 0.0), callbacks);
        }
        return;
    }
    // A zero duration always ends here, so the division below is by a positive number.
    if (t + kTimeEpsilon >= PlayTime()) {
        Render(EndTime(), callbacks);
        if (IsPlaying()) Finish(callbacks);
        return;
    }
    t = std::max(t, 0.0);
    // With a duration of 1, t = 1.25 is pass 1 at 0.25; under Yoyo that odd pass is shown at 0.75.
    double pass = std::floor(t / m_duration);
    double time = std::min(t - pass * m_duration, m_duration);
    bool backwards = m_loopType == LoopType::Yoyo && (static_cast<int64_t>(pass) & 1);
    Render(backwards ? m_duration - time : time, callbacks);
}

void Tween::CompleteNow(bool callbacks) {
    if (!IsPlaying()) return;
    auto keepAlive = weak_from_this().lock(); // the callback may drop the caller's reference
    if (TargetGone()) {
        Stop(State::Killed);
        return;
    }
    if (!m_begun) {
        m_begun = true;
        Begin();
    }
    double playTime = PlayTime();
    // An endless tween is put at the end of one pass, which keeps the playhead finite.
    m_position = m_delay + (std::isinf(playTime) ? m_duration : playTime);
    Render(EndTime(), callbacks);
    if (IsPlaying()) Finish(callbacks);
}

void Tween::Finish(bool callbacks) {
    // Moved out first because Stop clears m_onComplete.
    auto callback = std::move(m_onComplete);
    Stop(State::Completed);
    if (callbacks && callback) callback();
}

void Tween::Stop(State state) {
    // Set before the hooks run, so a Kill or Complete made from inside them returns at once.
    m_state = state;
    if (state == State::Killed) OnKilled();
    m_onComplete = nullptr;
    m_parent = nullptr;
    Release();
}

} // namespace engine
