// The resolution the scene is drawn at: which renderers count as software rasterisers, by the
// names desktop drivers and browsers give, and the scale chosen for each screen shape.
#include "platform/gl/RenderScale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace bp::platform {
namespace {

namespace gl = platform::gl;

TEST(RenderScaleTest, SoftwareRasterisersAreToldFromGpusByTheirNames) {
    struct Case {
        const char* name;
        bool software;
    };
    for (const Case& c : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
             Case{"Mesa softpipe", true},
             // Chromium's unmasked renderer on a machine without a usable GPU.
             Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
                  "driver)",
                  true},
             Case{"Google SwiftShader", true},
             // What a browser answers when it keeps the real name to itself.
             Case{"WebKit WebGL", false},
             Case{"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
             Case{"Mali-G52", false},
             Case{"Adreno (TM) 610", false},
             Case{"Apple GPU", false},
             Case{"", false},
         })
        EXPECT_EQ(gl::IsSoftwareRenderer(c.name), c.software) << '"' << c.name << '"';
}

TEST(RenderScaleTest, EachScreenGetsTheSceneResolutionItsRendererAffords) {
    struct Case {
        const char* what;
        int width, height;
        bool software;
        float ratio, scale;
    };
    const float budget = gl::kSoftwarePixels;
    for (const Case& c : {
             Case{"a desktop window on a GPU", 720, 1280, false, 1, 1.f},
             Case{"a phone at ratio 2 on a GPU", 720, 1560, false, 2, 1.f},
             Case{"a phone at ratio 3 on a GPU: the scene at ratio 2", 1080, 2340, false, 3, 2.f / 3},
             Case{"a tablet at ratio 4 on a GPU", 1600, 2560, false, 4, 0.5f},
             Case{"a small window on a software rasteriser", 400, 600, true, 1, 1.f},
             Case{"a desktop window on llvmpipe", 720, 1280, true, 1, std::sqrt(budget / (720.f * 1280.f))},
             Case{"the phone page on SwiftShader at ratio 2", 720, 1560, true, 2,
                  std::sqrt(budget / (720.f * 1560.f))},
             Case{"a large window on llvmpipe", 1440, 2560, true, 1, std::sqrt(budget / (1440.f * 2560.f))},
             Case{"ratio 3 on SwiftShader: the pixel budget is the smaller", 1080, 2340, true, 3,
                  std::sqrt(budget / (1080.f * 2340.f))},
             Case{"ratio 3 on SwiftShader, small: ratio 2 already fits the budget", 540, 780, true, 3,
                  2.f / 3},
         }) {
        const float scale = gl::RenderScaleFor(c.width, c.height, c.software, c.ratio);
        EXPECT_NEAR(scale, c.scale, 1e-4) << c.what;
        if (c.software) {
            EXPECT_LE(scale * scale * float(c.width) * float(c.height),
                      std::max(budget, float(c.width * c.height)) + 1)
                << c.what;
        }
    }
}

} // namespace
} // namespace bp::platform
