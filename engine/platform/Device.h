#pragma once
// What the game may ask of the device it runs on: model text, screen size, platform, the default
// vibration and opening a web page. Backends install their implementations; tests set values.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class Platform { Desktop, Web, Android, Ios };

const char* PlatformName(Platform platform);

struct DeviceInfo {
    std::string Model = "Desktop";
    int ScreenWidth = 720;
    int ScreenHeight = 1280;
    float Dpi = 96.f;
    engine::Platform Kind = engine::Platform::Desktop;
    // Screen pixels along each edge that a notch, rounded corners or the system's bars may cover;
    // UI that must stay reachable keeps inside them (see engine::SafeArea).
    struct Insets {
        float Left = 0, Top = 0, Right = 0, Bottom = 0;
    } SafeInsets;
};

class Device {
public:
    static const DeviceInfo& Info();
    static void SetInfo(const DeviceInfo& info);
    static void SetScreenSize(int width, int height);

    // The device's default vibration (one short buzz).
    static void Vibrate();
    static void SetVibrationBackend(std::function<void()> backend); // empty: no vibration
    // Plays a pattern of milliseconds, alternately a pause and a pulse, pause first ({15, 30}:
    // 15 ms still, then a 30 ms pulse), once. Nothing plays without a backend.
    static void VibratePattern(const std::vector<int64_t>& pattern);
    static void SetVibrationPatternBackend(std::function<void(const std::vector<int64_t>&)> backend);
    // The vibrations handed to the platform since the last reset, whether it could play them or not
    // (the desktop has no vibrator), and the latest of them (empty for the default vibration).
    static int VibrationCount();
    static const std::vector<int64_t>& LastVibration();
    static void ResetVibrations();

    // Opens a page in the system browser. The URL is passed as one argument to the opener
    // program, never through a shell. Answers false when no opener could be started.
    static bool OpenURL(const std::string& url);
    // Tests and the web build replace how a URL is opened; an empty function restores the
    // default, which starts `xdg-open URL` for http, https and mailto links only.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    // Whether the URL is a web or mail link (http, https, mailto): the only kind an opener hands on,
    // since URLs may come from remote configuration.
    static bool IsWebLink(const std::string& url);
    // Starts `argv[0]` with the argument vector (searched on PATH), no shell; false if it could not start.
    static bool Spawn(const std::vector<std::string>& argv);
};

} // namespace engine
