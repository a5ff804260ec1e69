#pragma once
// A tween animates one value of a target over a duration with an ease; the game holds it through
// a TweenPtr to ask whether it plays, to complete it or to kill it. Tweens.h makes them.

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Tween;
using TweenPtr = std::shared_ptr<Tween>; // null: no tween

enum class LoopType {
    Restart, // every pass runs from the start value to the end value
    Yoyo,    // passes alternate forwards and backwards
};

// Life of a tween:
// - It is run by the TweenSystem once per frame, after routines, in creation order, so when two
//   tweens drive the same value the later one wins.
// - Its clock starts at the tween step of the frame it is made in, as a routine's wait counts
//   from the end of the frame it begins in. Made before that step (in Update, say), it reads its
//   start value in that step and first moves in the next frame; made during the step (in a
//   completion callback) or after it, it first updates, and moves, at the next frame's step.
// - The start value is read at the first update after the delay, not at creation: a tween made
//   after another on the same value starts from what the earlier one set in that frame.
// - When its target (the object it was made on) has been destroyed, it is killed silently: no
//   value is written and no callback runs.
// - Ending: it completes by itself at its end, or by Complete() / Kill(true): the value jumps to
//   its end, then the completion callback runs (IsPlaying() is already false inside it). Kill()
//   stops it where it is, with no callback. A tween that ended never runs again.
//
// Options are set by chaining; each setter returns the tween's own TweenPtr, so
//     m_tween = Tweens::LocalMove(t, to, 0.25f)->SetEase(Ease::Linear)->OnComplete([this] { OnPushEnd(); });
// Set them before the tween's first update (the frame it is made in).
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // False once it has been killed or has completed.
    bool IsPlaying() const { return m_state == State::Playing; }
    // Whether it reached its end (by itself or by Complete), as opposed to being killed.
    bool IsComplete() const { return m_state == State::Completed; }

    void Kill(bool complete = false);
    void Complete();

    TweenPtr SetEase(Ease ease); // a sequence's own timing is always linear and ignores it
    TweenPtr SetDelay(float seconds);
    // Runs on unscaled time, so it moves while the time scale is 0.
    TweenPtr SetUpdate(bool ignoreTimeScale);
    // loops < 0: forever (Complete() then lands on the end value). Not for sequences.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr OnComplete(std::function<void()> callback);

    // The live object the tween was made on; null when it has none or it was destroyed.
    Object* Target() const { return m_target ? m_target->Target : nullptr; }
    Ease GetEase() const { return m_ease; }
    float Delay() const { return static_cast<float>(m_delay); }
    float Duration() const { return static_cast<float>(m_duration); } // of one pass
    // Seconds played after the delay, over all passes.
    float Elapsed() const;
    int Loops() const { return m_loops; }
    LoopType GetLoopType() const { return m_loopType; }
    bool IgnoresTimeScale() const { return m_ignoreTimeScale; }
    // Placed in a sequence, which drives it instead of the TweenSystem.
    bool InSequence() const { return m_inSequence; }

protected:
    // Frame deltas are floats summed in doubles: 50 frames of 1/50 s must count as a second.
    static constexpr double kTimeEpsilon = 1e-6;

    Tween(Object* target, double duration);

    // The first update after the delay (read the start value here).
    virtual void Begin() {}
    // Show the state at `time` seconds into the current pass (0 to Duration(), already mirrored
    // for backward yoyo passes). `callbacks` is false when completing without callbacks.
    virtual void Render(double time, bool callbacks) = 0;
    // Kill: also stop what this tween drives.
    virtual void OnKilled() {}
    // The tween has ended: drop captured functions and children, so nothing they hold lives on.
    virtual void Release() {}
    virtual bool AcceptsLoops() const { return true; }

    double PassDuration() const { return m_duration; }
    void SetDuration(double seconds) { m_duration = seconds; }

private:
    friend class TweenSystem;
    friend class Sequence;
    enum class State : uint8_t { Playing, Completed, Killed };

    // Moves the playhead (delay included) forward to `position`, completing at the end.
    void MoveTo(double position, bool callbacks);
    void CompleteNow(bool callbacks);
    void Finish(bool callbacks);
    void Stop(State state);
    bool TargetGone() const { return m_target && !m_target->Target; }
    double PlayTime() const; // after the delay, over all passes; infinite for endless loops
    double EndTime() const;  // where in its pass the last pass ends

    std::shared_ptr<Object::Handle> m_target;
    std::function<void()> m_onComplete;
    Tween* m_parent = nullptr; // the sequence that drives it, while both play
    double m_duration;
    double m_delay = 0;
    double m_position = 0; // seconds since start, delay included
    uint64_t m_bornFrame = 0;
    int m_loops = 1;
    Ease m_ease;
    LoopType m_loopType = LoopType::Restart;
    State m_state = State::Playing;
    bool m_ignoreTimeScale = false;
    bool m_begun = false;
    bool m_inSequence = false;
};

} // namespace engine
