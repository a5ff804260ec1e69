// A layout the reader accepts, loaded onto the real board and played: each button tapped once,
// then frames until the board rests. Nothing may crash, overflow or hang.
#include "app/sim/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "levelformat/LayoutFormat.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<bp::app::ScenarioRunner> runner = [] {
        engine::Log::SetEcho(false);
        auto r = std::make_unique<bp::app::ScenarioRunner>();
        r->App().Frame();
        return r;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    bp::levelformat::LevelData layout;
    try {
        layout = bp::levelformat::ParseLayout(text);
    } catch (const bp::levelformat::LayoutError&) {
        return 0;
    }
    std::string error;
    if (!runner->LoadLayoutText(text, "fuzz", error)) return 0;
    std::ostringstream out;
    int line = 0;
    for (size_t i = 0; i < layout.ButtonData.size() && i < 4; ++i) {
        const auto& p = layout.ButtonData[i].Position;
        runner->RunLine("tap " + std::to_string(p.X) + " " + std::to_string(p.Z), ++line, out, error);
        runner->RunLine("frames 20", ++line, out, error);
    }
    runner->Idle();
    runner->Dump();
    return 0;
}
