#pragma once
// The haptics the game asks for. Every light pulse (ImpactLight, VibratorLight and, with the same
// pattern, VibratorMedium) goes to the vibration bridge when the player's vibration switch is on
// and the bridge is not cooling down; the switch is read on every call. Vibrate() is the device's
// default vibration, also subject to the switch. The calls are counted as asked, whatever the
// switch, for tests and the scenario runner.

namespace bp {

class BoolAttrValue;

class Vibrator {
public:
    static void ImpactLight();
    static void VibratorLight();
    static void VibratorMedium();
    static void VibratorHeavy() {}
    static void VibrateDefault() {}
    static void Vibrate();

    // The player's vibration switch, installed by the player record; without one pulses play.
    static void SetSwitch(const BoolAttrValue* enabled) { s_switch = enabled; }
    // Removes the switch if it is still this one.
    static void ClearSwitch(const BoolAttrValue* enabled) {
        if (s_switch == enabled) s_switch = nullptr;
    }

    // Calls asked of the facade since the last reset: light (ImpactLight and VibratorLight),
    // medium (VibratorMedium).
    static int LightCount() { return s_light; }
    static int MediumCount() { return s_medium; }
    static void ResetCounts() { s_light = s_medium = 0; }

private:
    static bool Enabled();
    static void LightShake();

    static inline const BoolAttrValue* s_switch = nullptr;
    static inline int s_light = 0;
    static inline int s_medium = 0;
};

} // namespace bp
