#pragma once
// What the browser offers the engine's device interface: the platform and screen, vibration
// through navigator.vibrate (nothing where the browser has none), and links opened in a new tab.

namespace bp::platform {

// Installs the browser's device backends; screen sizes in framebuffer pixels.
void InstallWebDevice(int screenWidth, int screenHeight);

} // namespace bp::platform
