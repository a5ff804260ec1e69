#include "app/web/WebFrontend.h"

#include "app/sim/AutoPlayer.h"
#include "app/sim/ScreenProbe.h"
#include "app/sim/StateDump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Redraw.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/store/SettingsStore.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/progress/AttrName.h"
#include "platform/gl/RenderScale.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/WebDevice.h"

#include <algorithm>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <exception>

namespace bp::app {

namespace gl = platform::gl;

namespace {

// The page's own hooks (page/index.html): the loading screen leaves at the first frame, and a
// game that cannot run says why in place of the canvas.
// clang-format off
EM_JS(void, bp_page_first_frame, (), {
    if (typeof window.blockparkFirstFrame === 'function') window.blockparkFirstFrame();
});
// clang-format on
// The start's steps as performance marks ("blockpark:<step>"), which the page's measurement
// reads beside the downloads' timings.
// clang-format off
EM_JS(void, bp_page_mark, (const char* step), {
    if (typeof performance.mark === 'function') performance.mark('blockpark:' + UTF8ToString(step));
});
// clang-format on
// clang-format off
EM_JS(void, bp_page_show, (const char* selector, bool shown), {
    var element = document.querySelector(UTF8ToString(selector));
    if (element) element.style.display = shown ? 'block' : 'none';
});
// clang-format on
// clang-format off
EM_JS(void, bp_page_cannot_play, (const char* why), {
    if (typeof window.blockparkCannotPlay === 'function') window.blockparkCannotPlay(UTF8ToString(why));
});
// clang-format on

constexpr const char* kStoreKey = "blockpark.settings";
constexpr const char* kFontDir = "/fonts/";
constexpr const char* kAssetDir = "/assets";

// The interface's two faces from the page's files, into each renderer that draws text; false when
// the regular face is missing (the bold falls back to it).
bool LoadFonts(gl::GlRenderer& renderer) {
    const bool regular = renderer.LoadFont(gl::FontFace::Regular, std::string(kFontDir) + "DejaVuSans.ttf");
    renderer.LoadFont(gl::FontFace::Bold, std::string(kFontDir) + "DejaVuSans-Bold.ttf");
    return regular;
}

AutoPlayer& Player() {
    static AutoPlayer player(AutoPlayer::Reach::WholeGame);
    return player;
}

} // namespace

bool WebFrontend::Start() {
    bp_page_mark("main");
    // The page's files: the level layouts and tables preloaded at /assets.
    engine::Resources::SetAssetRoot(kAssetDir);
    std::string why;
    if (!m_canvas.Open(why)) {
        bp_page_cannot_play(why.c_str());
        return false;
    }
    bp_page_mark("context");
    engine::Log::Info("Renderer: " + m_canvas.ContextDescription());
    if (!m_renderer.Init(gl::GlFlavour::Es3, why)) {
        bp_page_cannot_play(("the renderer did not start: " + why).c_str());
        return false;
    }
    bp_page_mark("renderer");
    m_canvas.Context().Lost = [this] { OnContextLost(m_canvas.Context(), m_renderer, m_contextLosses); };
    m_canvas.Context().Restored = [this] {
        OnContextRestored(m_canvas.Context(), m_renderer, m_contextRestores);
    };
    m_renderer.QuickFirstFrame = true;
    if (!LoadFonts(m_renderer)) engine::Log::Warning("No UI font in the page's files: texts are not drawn");

    int width = 0, height = 0;
    m_canvas.FitToPage(width, height);
    m_target = {0, width, height};
    m_ratio = m_canvas.PixelRatio();
    platform::InstallWebDevice(width, height);
    UpdateScreen();
    ChooseRenderScale();
    GameOptions g;
    g.DeferStartWork = true;
    g.Store = platform::OpenBrowserSettingsStore(kStoreKey);
    if (m_options.Level > 0) g.Store->SetInt(AttrName::LevelNum, m_options.Level);
    g.ScreenWidth = width;
    g.ScreenHeight = height;
    try {
        m_app = std::make_unique<GameApp>(std::move(g));
    } catch (const std::exception& e) {
        bp_page_cannot_play((std::string("the game could not start: ") + e.what()).c_str());
        return false;
    }
    bp_page_mark("game");
    Install();
    return true;
}

// The screen's size and the safe area inside it (a phone's notch and home bar), which the page
// reads from the browser's safe-area insets.
void WebFrontend::UpdateScreen() {
    engine::DeviceInfo info = engine::Device::Info();
    info.ScreenWidth = m_target.Width;
    info.ScreenHeight = m_target.Height;
    int left = 0, top = 0, right = 0, bottom = 0;
    m_canvas.SafeArea(left, top, right, bottom);
    info.SafeInsets = {float(left), float(top), float(right), float(bottom)};
    engine::Device::SetInfo(info);
}

// A software WebGL (SwiftShader when the browser finds no usable GPU) shades every pixel on the
// CPU, and a phone of a very high pixel ratio has more pixels than its GPU draws in a frame's
// budget: the scene is drawn below the canvas's size there, the UI at all of it.
void WebFrontend::ChooseRenderScale() {
    const bool software = gl::IsSoftwareRenderer(m_canvas.RendererName());
    m_renderScale = m_options.RenderScale > 0
                        ? std::clamp(m_options.RenderScale, 0.1f, 1.f)
                        : gl::RenderScaleFor(m_target.Width, m_target.Height, software, float(m_ratio));
    SplitCanvases();
}

// A scene below full size is drawn at scale 1 into a canvas of that size: the compositor's
// stretch costs nothing, where the renderer's own was the dearest pass after the scene. The
// interface stays sharp in its full-size canvas over it. At full size one canvas holds it all.
void WebFrontend::SplitCanvases() {
    const bool split = m_renderScale < 1 && OpenInterfaceCanvas();
    if (split != m_split) {
        bp_page_show(m_interfaceCanvas.Selector().c_str(), split);
        m_interfaceRenderer.PictureGone(); // shown again, it shows what it held when hidden
    }
    m_split = split;
    m_renderer.Part = split ? gl::FramePart::Scene : gl::FramePart::All;
    m_renderer.RenderScale = split ? 1 : m_renderScale;
    m_sceneTarget = m_target;
    if (split) {
        m_sceneTarget.Width = gl::ScaledSize(m_target.Width, m_renderScale);
        m_sceneTarget.Height = gl::ScaledSize(m_target.Height, m_renderScale);
        m_interfaceCanvas.Resize(m_target.Width, m_target.Height);
    }
    m_canvas.Context().Resize(m_sceneTarget.Width, m_sceneTarget.Height);
    engine::Redraw::Request(); // a canvas given a new size is cleared
}

bool WebFrontend::OpenInterfaceCanvas() {
    // Tried once: a context whose renderer did not start stays open, and is not used.
    if (m_interfaceTried) return m_interfaceOpen;
    m_interfaceTried = true;
    if (!m_interfaceCanvas.Open({.Premultiplied = true, .Depth = false})) {
        engine::Log::Info("No WebGL context for the interface's canvas: it is drawn into the scene's");
        return false;
    }
    m_interfaceCanvas.MakeCurrent();
    m_interfaceRenderer.Part = gl::FramePart::Interface;
    std::string why;
    const bool made = m_interfaceRenderer.Init(gl::GlFlavour::Es3, why);
    m_canvas.Context().MakeCurrent();
    if (!made) {
        engine::Log::Warning("The interface's renderer did not start (" + why +
                             "): it is drawn into the scene's canvas");
        return false;
    }
    LoadFonts(m_interfaceRenderer);
    m_interfaceCanvas.Lost = [this] {
        OnContextLost(m_interfaceCanvas, m_interfaceRenderer, m_interfaceLosses);
    };
    m_interfaceCanvas.Restored = [this] {
        OnContextRestored(m_interfaceCanvas, m_interfaceRenderer, m_interfaceRestores);
    };
    bp_page_mark("interface");
    m_interfaceOpen = true;
    return true;
}

// The game plays on without a context (timers, tweens, the store), and what the context drew is
// drawn again when the browser gives it back.
void WebFrontend::OnContextLost(platform::WebGlContext& context, gl::GlRenderer& renderer, long& losses) {
    ++losses;
    engine::Log::Warning("The WebGL context was lost on " + context.Selector() +
                         ": the game plays on and is drawn again when the browser gives the context back");
    context.MakeCurrent();
    renderer.ContextLost();
}

void WebFrontend::OnContextRestored(platform::WebGlContext& context, gl::GlRenderer& renderer,
                                    long& restores) {
    context.MakeCurrent();
    std::string why;
    if (!renderer.ContextRestored(why)) {
        bp_page_cannot_play(("the renderer did not start again: " + why).c_str());
        return;
    }
    ++restores;
    engine::Log::Info("The WebGL context is back on " + context.Selector() + ": the picture is drawn again");
}

// Each World (a new one after a restart) gets the renderer and the sound device.
void WebFrontend::Install() {
    engine::World& world = m_app->World();
    if (&world == m_installed) return;
    m_installed = &world;
    m_renderSystem = &world.AddSystem<gl::RenderSystem>(std::vector<gl::RenderSystem::Pass>{
        {&m_renderer, [this] { return m_sceneTarget; }, [this] { m_canvas.Context().MakeCurrent(); }},
        {&m_interfaceRenderer, [this] { return m_split ? m_target : gl::RenderTarget{}; },
         [this] { m_interfaceCanvas.MakeCurrent(); }}});
    m_startWorkLeft = true;
    platform::UseOpenAl(world, m_audio);
}

// The sound device opens once the first frame is on screen: the browser's audio takes tens of
// milliseconds to start, and it plays nothing before the player's first touch anyway (the page
// resumes it then). No sound is asked for in the first frame.
void WebFrontend::OpenAudio() {
    std::string why;
    if (!m_audio.Open(why)) {
        engine::Log::Info("No sound device (" + why + "): playing without sound");
        return;
    }
    if (m_installed) platform::UseOpenAl(*m_installed, m_audio);
}

void WebFrontend::Frame(double now) {
    const double begin = emscripten_get_now();
    int width = 0, height = 0;
    m_canvas.FitToPage(width, height);
    // A new density (the page moved to another screen, or was zoomed) changes the safe area's
    // pixels and the scene's scale even where the canvas keeps its size: the screen is set up
    // again, which asks for a frame.
    if (width != m_target.Width || height != m_target.Height || m_canvas.PixelRatio() != m_ratio) {
        m_target = {0, width, height};
        m_ratio = m_canvas.PixelRatio();
        UpdateScreen();
        ChooseRenderScale();
    }
    Install();
    if (m_frames == 1) OpenAudio();
    if (m_start < 0) {
        m_start = now;
        m_last = now - 1000.0 / 60.0;
    }
    if (m_options.AutoPlay) Player().Frame((now - m_start) / 1000.0);
    m_app->Frame(std::max(0.0, (now - m_last) / 1000.0));
    m_last = now;
    // What the start left for later, a piece a frame once the first frame is on screen and the
    // sound device is open.
    if (m_frames > 1 && m_startWorkLeft) m_startWorkLeft = m_app->FinishStartStep();
    const double work = emscripten_get_now() - begin;
    if (m_frames++ == 0) bp_page_first_frame();
    m_workMs += work;
    m_workMaxMs = std::max(m_workMaxMs, work);
    if (m_renderSystem) m_drawMs += m_renderSystem->LastSeconds() * 1000.0;
    // A frame that changed nothing on screen made no GL call: the browser keeps the last picture.
    if (m_renderSystem && m_renderSystem->Drew()) {
        ++m_drawn;
        m_sceneDrawn += m_renderSystem->PassDrew(0);
        m_interfaceDrawn += m_renderSystem->PassDrew(1);
    }
}

std::string WebFrontend::StateJson() {
    DumpSource source{m_log};
    nlohmann::json state = DumpState(source);
    const double frames = double(std::max(1L, m_frames));
    const gl::RenderStats& stats = m_renderer.Stats();
    const int drawCalls = stats.DrawCalls + (m_split ? m_interfaceRenderer.Stats().DrawCalls : 0);
    // Where each of the board's buttons is on the page, in CSS pixels from the top left: a test
    // taps there as a finger would.
    nlohmann::json points = nlohmann::json::array();
    GamePlay* game = GamePlay::Instance();
    if (Stage* stage = GamePlay::CurrentStage(); stage && game && game->GameCamera) {
        for (const ButtonPusherView* button : stage->Buttons) {
            if (!button || !button->Data) continue;
            const Vector3Int cell = Grid(button->Data->Position);
            const engine::Vector3 p =
                game->GameCamera->WorldToScreenPoint({float(cell.x), float(cell.y), float(cell.z)});
            points.push_back({p.x / m_ratio, (m_target.Height - p.y) / m_ratio});
        }
    }
    state["button_points"] = points;
    // Where the board and the buttons a test taps are on the page, as [left, top, width, height]
    // in CSS pixels (null while not shown): a test checks that none covers the board or leaves
    // the page, and taps them as a finger would.
    auto css = [this](const std::optional<engine::Rect>& r) -> nlohmann::json {
        if (!r) return nullptr;
        return {r->x / m_ratio, (m_target.Height - r->y - r->height) / m_ratio, r->width / m_ratio,
                r->height / m_ratio};
    };
    state["layout"] = {{"board", css(BoardRect())}};
    for (const char* name :
         {"UndoButton", "ResetButton", "SettingButton", "SkinButton", "SoundButton", "CloseButton"})
        state["layout"][name] = css(ShownRect(name));
    state["web"] = {{"frames", m_frames},
                    {"drawn", m_drawn},
                    {"scene_drawn", m_sceneDrawn}, // of them, those that drew each canvas
                    {"interface_drawn", m_interfaceDrawn},
                    {"seconds", m_start < 0 ? 0.0 : (m_last - m_start) / 1000.0},
                    {"work_ms_mean", m_workMs / frames},
                    {"draw_ms_mean", m_drawMs / frames},
                    {"work_ms_max", m_workMaxMs},
                    {"taps", Player().Taps()},
                    {"draw_calls", drawCalls},
                    {"triangles", stats.Triangles},
                    {"baked_draws", stats.BakedDraws},
                    {"width", m_target.Width},
                    {"height", m_target.Height},
                    {"sound_device", m_audio.IsOpen()},
                    {"start_work_left", m_startWorkLeft},
                    {"render_scale", m_renderScale},
                    // The scene's canvas's own pixels, and whether the interface has a canvas
                    // of its own over it (at the full size).
                    {"scene_width", m_sceneTarget.Width},
                    {"scene_height", m_sceneTarget.Height},
                    {"interface_canvas", m_split},
                    {"interface_context_losses", m_interfaceLosses},
                    {"interface_context_restores", m_interfaceRestores},
                    {"pixel_ratio", m_ratio},
                    {"context_losses", m_contextLosses},
                    {"context_restores", m_contextRestores},
                    {"context", m_canvas.ContextDescription()}};
    return engine::DumpJson(state);
}

} // namespace bp::app
