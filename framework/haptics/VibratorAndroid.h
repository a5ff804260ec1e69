#pragma once
// The vibration bridge: one scene-wide component that survives scene loads. A light shake hands
// the pattern {15, 30} (15 ms off, then 30 ms on, played once) to the platform's vibrator through
// the engine's device interface, then refuses further shakes for `vibratorTimeDelay` seconds of
// scaled game time: pulses that come sooner are dropped, not queued, and while the time scale is
// 0 a started cool-down does not end. Where the platform has no vibrator the shake plays nothing
// but the cool-down still runs.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/SceneSingleton.h"

#include <cstdint>
#include <vector>

namespace bp {

class VibratorAndroid : public SceneSingleton<VibratorAndroid> {
public:
    // Milliseconds, pause first: 15 ms still, then a 30 ms pulse, played once.
    static const std::vector<int64_t>& LightPattern();

    // Scene value: seconds of scaled game time before the next shake may start.
    float vibratorTimeDelay = 0.15f;

    // True when a shake may start; false during the cool-down.
    bool IsReady() const { return m_isVibratoring; }

    void PlayLightShake();
    void ShowLightShake();
    void InvokeTime();

private:
    bool m_isVibratoring = true;
};

} // namespace bp
