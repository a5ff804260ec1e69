#pragma once
// Haptic feedback the game asks for: a light tick and a medium pulse. For now they are counted
// (tests and the scenario runner read the counts); the vibration switch and the device backends
// come with the haptics service.

namespace bp {

class Vibrator {
public:
    static void ImpactLight() { ++s_light; }
    static void VibratorMedium() { ++s_medium; }

    static int LightCount() { return s_light; }
    static int MediumCount() { return s_medium; }
    static void ResetCounts() { s_light = s_medium = 0; }

private:
    static inline int s_light = 0;
    static inline int s_medium = 0;
};

} // namespace bp
