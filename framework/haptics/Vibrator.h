#pragma once
// The haptics the game asks for. Every light pulse (ImpactLight, VibratorLight and, with the same
// pattern, VibratorMedium) goes to the vibration bridge when the player's vibration switch is on
// and the bridge is not cooling down; the switch is read on every call. Vibrate() is the device's
// default vibration, also subject to the switch. The calls are counted as asked, whatever the
// switch, for tests and the scenario runner, per game: each World counts from zero.

#include "engine/core/World.h"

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

    // Calls asked of the facade in this World: light (ImpactLight and VibratorLight), medium
    // (VibratorMedium).
    static int LightCount() { return Counts().Light; }
    static int MediumCount() { return Counts().Medium; }

private:
    static bool Enabled();
    static void LightShake();

    struct Tally {
        int Light = 0;
        int Medium = 0;
    };
    static Tally& Counts() { return engine::WorldState<Tally>(); }

    static inline const BoolAttrValue* s_switch = nullptr;
};

} // namespace bp
