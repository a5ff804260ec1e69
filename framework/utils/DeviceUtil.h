#pragma once
// Device tests for layout: whether the screen has the notch of the iPhone X family.

namespace bp {

class DeviceUtil {
public:
    // By model ("iPhone10,…", "iPhone11,…", case as the device reports it) or by the exact
    // pixel size of those screens, in either orientation.
    static bool IsIphoneXDevice();
};

} // namespace bp
