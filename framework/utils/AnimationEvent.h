#pragma once
// Lets code hear when an animation clip ends: the clip's end event calls OnAnimFinished, which
// calls whoever subscribed to onAnimFinished.

#include "engine/core/Component.h"
#include "framework/core/Callback.h"

namespace bp {

class AnimationEvent : public engine::Component {
public:
    CallbackList<> onAnimFinished;

    void OnAnimFinished() { onAnimFinished.Invoke(); }
};

} // namespace bp
