#pragma once
// How much of the screen's resolution the scene is drawn at (the UI always gets all of it): the
// desktop and the browser choose from what drives the GL context and how many pixels it fills.

#include <string_view>

namespace bp::platform::gl {

// Whether the renderer's name (GL_RENDERER, or a browser's unmasked renderer) is a software
// rasteriser: Mesa's llvmpipe or softpipe, or SwiftShader (Chromium without a usable GPU).
bool IsSoftwareRenderer(std::string_view name);

// On a software rasteriser every pixel is shaded on the CPU, so the scene gets at most this many.
inline constexpr float kSoftwarePixels = 420'000.f;
// On a GPU, a screen of a higher pixel ratio draws its scene at this one: past it the eye sees
// no more detail in a moving board, and a cheap phone's GPU pays for every pixel.
inline constexpr float kMostScenePixelRatio = 2.f;

// The fraction (at most 1) of a width × height target, at that device pixel ratio, the cameras
// draw into before their picture is stretched over it.
float RenderScaleFor(int width, int height, bool software, float pixelRatio = 1.f);

// A side of `size` pixels at a render scale: what the scene is drawn at, at least one pixel.
int ScaledSize(int size, float scale);

} // namespace bp::platform::gl
