#include "platform/web/WebDevice.h"

#include "engine/platform/Device.h"

#include <algorithm>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <string>
#include <vector>

namespace bp::platform {

namespace {

// navigator.vibrate takes pulses first: [on, off, on, ...] in milliseconds.
// clang-format off
EM_JS(int, bp_vibrate, (const int* pattern, int count), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    var list = [];
    for (var i = 0; i < count; ++i)
        list.push(HEAP32[(pattern >> 2) + i]);
    try {
        return navigator.vibrate(list) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, bp_open_url, (const char* url), {
    try {
        return window.open(UTF8ToString(url), '_blank', 'noopener') !== null ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

} // namespace

void InstallWebDevice(int screenWidth, int screenHeight) {
    engine::DeviceInfo info = engine::Device::Info();
    info.Model = "Browser";
    info.Kind = engine::Platform::Web;
    info.ScreenWidth = screenWidth;
    info.ScreenHeight = screenHeight;
    info.Dpi = float(96.0 * emscripten_get_device_pixel_ratio());
    engine::Device::SetInfo(info);
    engine::Device::SetVibrationPatternBackend([](const std::vector<int64_t>& pauseFirst) {
        // The engine's patterns start with a pause; the browser's start with a pulse.
        std::vector<int> pulsesFirst{0};
        for (int64_t ms : pauseFirst)
            pulsesFirst.push_back(int(std::clamp<int64_t>(ms, 0, 10000)));
        bp_vibrate(pulsesFirst.data(), int(pulsesFirst.size()));
    });
    // The device's default vibration: one short buzz.
    engine::Device::SetVibrationBackend([] {
        const int buzz = 40;
        bp_vibrate(&buzz, 1);
    });
    engine::Device::SetUrlOpener([](const std::string& url) {
        return engine::Device::IsWebLink(url) && bp_open_url(url.c_str()) != 0;
    });
}

} // namespace bp::platform
