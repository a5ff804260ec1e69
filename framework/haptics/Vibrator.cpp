#include "framework/haptics/Vibrator.h"

#include "engine/platform/Device.h"
#include "framework/attributes/BoolAttrValue.h"
#include "framework/haptics/VibratorAndroid.h"

namespace bp {

bool Vibrator::Enabled() {
    return !s_switch || s_switch->Value();
}

// The switch is tested before the bridge, so with vibration off no cool-down starts.
void Vibrator::LightShake() {
    if (!Enabled()) return;
    VibratorAndroid* bridge = VibratorAndroid::Instance();
    if (bridge && bridge->IsReady()) bridge->PlayLightShake();
}

void Vibrator::ImpactLight() {
    ++Counts().Light;
    LightShake();
}

void Vibrator::VibratorLight() {
    ++Counts().Light;
    LightShake();
}

void Vibrator::VibratorMedium() {
    ++Counts().Medium;
    LightShake();
}

void Vibrator::Vibrate() {
    if (Enabled()) engine::Device::Vibrate();
}

} // namespace bp
