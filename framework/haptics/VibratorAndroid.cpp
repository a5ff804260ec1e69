#include "framework/haptics/VibratorAndroid.h"

#include "engine/platform/Device.h"

namespace bp {

const std::vector<int64_t>& VibratorAndroid::LightPattern() {
    static const std::vector<int64_t> pattern{15, 30};
    return pattern;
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
