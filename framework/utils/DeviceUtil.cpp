/*
 * Tries the model prefixes first, so a listed model matches at any resolution. Other devices must
 * match a listed width and height exactly.
 */
#include "framework/utils/DeviceUtil.h"

#include "engine/platform/Device.h"

#include <string_view>

namespace bp {

bool DeviceUtil::IsIphoneXDevice() {
    const engine::DeviceInfo& info = engine::Device::Info();
    std::string_view model = info.Model;
    if (model.starts_with("iPhone10") || model.starts_with("iPhone11")) return true;
    struct Size {
        int width, height;
    };
    for (Size s : {Size{2436, 1125}, Size{1125, 2436}, Size{720, 1560}, Size{1560, 720}})
        if (info.ScreenWidth == s.width && info.ScreenHeight == s.height) return true;
    return false;
}

} // namespace bp
