/*
 * Plays a short vibration pattern and holds off the next one for a cool-down. m_isVibratoring is
 * true while a shake may start; PlayLightShake clears it and InvokeTime sets it again.
 */
#include "framework/haptics/VibratorAndroid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"

namespace bp {

const std::vector<int64_t>& VibratorAndroid::LightPattern() {
    static const std::vector<int64_t> pattern{15, 30};
    return pattern;
}

void VibratorAndroid::Awake() {
    if (s_instance) {
        engine::Destroy(GetGameObject());
        return;
    }
    GetGameObject()->DontDestroyOnLoad();
    s_instance = this;
}

void VibratorAndroid::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

// Does not test readiness itself: callers check IsReady first, or go through ShowLightShake.
void VibratorAndroid::PlayLightShake() {
    m_isVibratoring = false;
    engine::Device::VibratePattern(LightPattern());
    Invoke("InvokeTime", vibratorTimeDelay, [this] { InvokeTime(); });
}

void VibratorAndroid::ShowLightShake() {
    if (m_isVibratoring) PlayLightShake();
}

void VibratorAndroid::InvokeTime() {
    m_isVibratoring = true;
}

} // namespace bp
