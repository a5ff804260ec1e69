#include "platform/desktop/DesktopPlay.h"

#include "app/GameApp.h"
#include "app/audio/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "game/board/ButtonPusherView.h"
#include "game/board/Stage.h"
#include "game/flow/GamePlay.h"
#include "game/progress/AttrName.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Paths.h"
#include "platform/desktop/PlayOptions.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"
#include "platform/gl/RenderSystem.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/openal/OpenAlDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <stb_image_write.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bp::platform {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Seconds since the kernel started this process (10 ms resolution), so start-up time counts the
// dynamic loader and static initialisation too.
double SecondsSinceExec() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Fields after the command name start at field 3; the start time is field 22.
    for (int i = 3; i < 22 && fields >> field;)
        ++i;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(ticks) / double(sysconf(_SC_CLK_TCK));
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Percentile(std::vector<double> s, double p) {
    if (s.empty()) return 0;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, size_t(std::lround(p * double(s.size() - 1))))];
}

double Mean(const std::vector<double>& v) {
    double t = 0;
    for (double x : v)
        t += x;
    return v.empty() ? 0 : t / double(v.size());
}

struct FrameTimes {
    std::vector<double> Work;   // seconds from the frame's start to its picture handed to the display
    std::vector<double> Update; // the game's frame without drawing
    std::vector<double> Draw;   // issuing the draw calls
    std::vector<double> Swap;   // handing the picture over (waits for the rasteriser to finish)
    std::vector<double> Cpu;    // CPU time of the game's thread (waits not counted)
};

// A measured run plays by itself: every so often it taps the board's next button, so blocks
// move, trails and effects draw and the shadow map is redrawn, as in real play.
class AutoPlayer {
public:
    void Frame(double now) {
        if (now < m_next) return;
        m_next = now + 0.6;
        GamePlay* game = GamePlay::Instance();
        if (!game || !game->GameCamera || !game->Stage || game->Stage->Buttons.empty()) return;
        const auto& buttons = game->Stage->Buttons;
        const ButtonPusherView* button = buttons[m_index++ % buttons.size()];
        if (!button || !button->Data) return;
        const engine::Vector3Int cell = button->Data->Position;
        engine::Vector3 p =
            game->GameCamera->WorldToScreenPoint({float(cell.x), float(cell.y), float(cell.z)});
        engine::Input::Push({engine::PointerEvent::Type::Down, {p.x, p.y}, 0});
        engine::Input::Push({engine::PointerEvent::Type::Up, {p.x, p.y}, 0});
        ++Taps;
    }
    int Taps = 0;

private:
    double m_next = 0.5;
    size_t m_index = 0;
};

std::unique_ptr<engine::SettingsStore> OpenUserStore() {
    std::string dir = DataDirectory();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (dir.empty() || ec) {
        engine::Log::Warning("No data directory (" + (dir.empty() ? std::string("no home") : ec.message()) +
                             "): settings are kept for this session only");
        return engine::MakeMemorySettingsStore();
    }
    return engine::OpenSqliteSettingsStore((std::filesystem::path(dir) / "settings.db").string());
}

class Frontend {
public:
    explicit Frontend(PlayOptions options) : m_options(std::move(options)) {
        // The sounds are made while the window and the GL context come up.
        m_sounds = std::async(std::launch::async, app::SynthesizeGameSounds);
    }
    int Run();

private:
    bool Start();
    void Install();
    void ChooseSamples();
    void Resize(int width, int height);
    int Play();
    int Screenshot();
    void PrintMeasurements(const FrameTimes& times, double seconds, double processCpu, double period,
                           double firstFrame, double peakRss, int taps) const;

    PlayOptions m_options;
    DesktopWindow m_window;
    gl::GlRenderer m_renderer;
    gl::OffscreenTarget m_offscreen;
    gl::OffscreenTarget m_multisample;
    int m_samples = 1;
    gl::RenderTarget m_target;
    OpenAlDevice m_audio;
    std::future<app::GameSoundSet> m_sounds;
    std::unique_ptr<app::GameApp> m_app;
    engine::World* m_installed = nullptr;
    gl::RenderSystem* m_renderSystem = nullptr;
};

bool Frontend::Start() {
    const bool picture = !m_options.Screenshot.empty();
    WindowOptions w;
    w.Width = m_options.Width;
    w.Height = m_options.Height;
    w.Visible = !picture;
    w.VSync = !m_options.NoVSync;
    w.FitToScreen = !picture && !m_options.SizeGiven;
    std::string why;
    if (!m_window.Open(w, why)) {
        std::fprintf(stderr, "blockpark: cannot open a window: %s\n", why.c_str());
        return false;
    }
    engine::Log::Info("Renderer: " + m_window.ContextDescription());
    if (!m_renderer.Init(m_window.Flavour(), why)) {
        std::fprintf(stderr, "blockpark: the renderer did not start: %s\n", why.c_str());
        return false;
    }
    m_renderer.QuickFirstFrame = !picture;
    std::string regular = FindFont("DejaVuSans.ttf"), bold = FindFont("DejaVuSans-Bold.ttf");
    if (regular.empty() || !m_renderer.LoadFont(gl::FontFace::Regular, regular))
        engine::Log::Warning(
            "No UI font (DejaVuSans.ttf beside the program or in the system's fonts): texts are not drawn");
    if (!bold.empty()) m_renderer.LoadFont(gl::FontFace::Bold, bold);

    int width = m_options.Width, height = m_options.Height;
    if (picture) {
        if (!m_offscreen.Create(width, height, why)) {
            std::fprintf(stderr, "blockpark: %s\n", why.c_str());
            return false;
        }
        m_target = m_offscreen.Target();
        // Pictures are drawn with one sample a pixel unless asked, so they are quick and exact.
        if (m_options.Samples > 1 && m_multisample.Create(width, height, why, m_options.Samples)) {
            m_samples = m_options.Samples;
            m_target = m_multisample.Target();
        }
    } else {
        m_window.FramebufferSize(width, height);
        m_target = {0, width, height};
        ChooseSamples();
        Resize(width, height);
        // A machine without a sound card plays silently rather than not at all.
        if (!m_audio.Open(why)) engine::Log::Info("No sound device (" + why + "): playing without sound");
    }

    app::UseGameSounds(m_sounds.get());
    app::RegisterSounds();
    app::GameOptions g;
    // Pictures and measured runs start afresh at their level; play continues the player's game.
    g.Store = picture || m_options.Measure ? engine::MakeMemorySettingsStore() : OpenUserStore();
    int level = m_options.Level > 0 ? m_options.Level : (picture ? 1 : 0);
    if (level > 0) g.Store->SetInt(AttrName::LevelNum, level);
    g.ScreenWidth = width;
    g.ScreenHeight = height;
    try {
        m_app = std::make_unique<app::GameApp>(std::move(g));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "blockpark: the game could not start: %s\n", e.what());
        return false;
    }
    Install();
    return true;
}

// Smooth edges cost a software rasteriser several times its work a pixel: there one sample a
// pixel, elsewhere four unless asked otherwise.
void Frontend::ChooseSamples() {
    std::string renderer = m_window.ContextDescription();
    bool software = renderer.find("llvmpipe") != std::string::npos ||
                    renderer.find("softpipe") != std::string::npos ||
                    renderer.find("SwiftShader") != std::string::npos;
    int wanted = m_options.Samples > 0 ? m_options.Samples : (software ? 1 : 4);
    GLint most = 0;
    gl::glGetIntegerv(GL_MAX_SAMPLES, &most);
    m_samples = std::max(1, std::min(wanted, int(most)));
}

// The window's framebuffer, or a multisampled one of its size that is resolved into it.
void Frontend::Resize(int width, int height) {
    m_target = {0, width, height};
    if (m_samples <= 1) return;
    std::string why;
    if (m_multisample.Create(width, height, why, m_samples)) {
        m_target = m_multisample.Target();
    } else {
        engine::Log::Warning("No multisampled framebuffer (" + why + "): edges are not smoothed");
        m_samples = 1;
    }
}

// Each World (a new one after a restart) gets the renderer and the sound device.
void Frontend::Install() {
    engine::World& world = m_app->World();
    if (&world == m_installed) return;
    m_installed = &world;
    m_renderSystem = &world.AddSystem<gl::RenderSystem>(m_renderer, [this] { return m_target; });
    if (m_audio.IsOpen())
        if (auto* audio = world.GetSystem<engine::AudioSystem>())
            audio->SetBackend(std::make_unique<OpenAlBackend>(m_audio));
}

int Frontend::Screenshot() {
    // A fixed frame step makes the picture the same on every run.
    const double step = 1.0 / 60.0;
    const long frames = std::max(1L, std::lround(m_options.After / step));
    AutoPlayer player;
    for (long i = 0; i < frames; ++i) {
        Install();
        if (m_options.AutoPlay) player.Frame(double(i) * step);
        m_app->Frame(step);
    }
    if (m_samples > 1) m_multisample.ResolveTo(m_offscreen.Target().Framebuffer);
    std::vector<uint8_t> pixels = gl::ReadPixels(m_offscreen.Target());
    const gl::RenderTarget picture = m_offscreen.Target();
    if (!stbi_write_png(m_options.Screenshot.c_str(), picture.Width, picture.Height, 4, pixels.data(),
                        picture.Width * 4)) {
        std::fprintf(stderr, "blockpark: cannot write '%s'\n", m_options.Screenshot.c_str());
        return 1;
    }
    engine::Log::Info("Screenshot after " + std::to_string(frames) + " frames: " + m_options.Screenshot);
    return 0;
}

int Frontend::Play() {
    // A virtual display may claim a low rate (Xvfb says 50 Hz); the game paces itself at 60 or more.
    const double period = 1.0 / double(std::max(60, m_window.RefreshRate()));
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    FrameTimes times;
    double firstFrame = -1, peakRss = 0, cpuSteady = 0;
    Clock::time_point start = Clock::now(), last = start, deadline = start, steady = start;
    long frames = 0;
    // The first frames upload meshes and glyphs; measurements count the steady state after them.
    const long warmUp = 10;
    AutoPlayer player;
    while (!m_window.ShouldClose()) {
        Clock::time_point frameStart = Clock::now();
        double cpuAtStart = ThreadCpuSeconds();
        m_window.PollEvents();
        int w = 0, h = 0;
        m_window.FramebufferSize(w, h);
        if (w > 0 && h > 0 && (w != m_target.Width || h != m_target.Height)) {
            Resize(w, h);
            engine::Device::SetScreenSize(w, h);
        }
        Install();
        if (m_options.Measure || m_options.AutoPlay) player.Frame(Seconds(frameStart - start));
        m_app->Frame(frames == 0 ? period : Seconds(frameStart - last));
        last = frameStart;
        if (m_samples > 1) m_multisample.ResolveTo(0);
        Clock::time_point updated = Clock::now();
        m_window.SwapBuffers();
        ++frames;
        Clock::time_point done = Clock::now();
        if (firstFrame < 0) {
            firstFrame = SecondsSinceExec();
            engine::Log::Info("First frame on screen " + std::to_string(int(firstFrame * 1000)) +
                              " ms after start");
        }
        if (m_options.Measure) {
            if (frames == warmUp) {
                steady = done;
                cpuSteady = ProcessCpuSeconds();
            } else if (frames > warmUp) {
                double draw = m_renderSystem ? m_renderSystem->LastSeconds() : 0;
                times.Work.push_back(Seconds(done - frameStart));
                times.Update.push_back(Seconds(updated - frameStart) - draw);
                times.Draw.push_back(draw);
                times.Swap.push_back(Seconds(done - updated));
                times.Cpu.push_back(ThreadCpuSeconds() - cpuAtStart);
            }
            peakRss = std::max(peakRss, ResidentMegabytes());
            if (Seconds(done - start) >= m_options.After) break;
        }
        // Where the swap does not wait for the display (no vsync, a virtual display), frames are
        // paced here on a steady cadence so the game does not spin.
        if (!m_options.NoVSync) {
            deadline += step;
            Clock::time_point now = Clock::now();
            if (deadline < now - step) deadline = now; // fell behind: start the cadence afresh
            if (deadline > now) std::this_thread::sleep_until(deadline);
        }
    }
    if (m_options.Measure)
        PrintMeasurements(times, Seconds(Clock::now() - steady), ProcessCpuSeconds() - cpuSteady, period,
                          firstFrame, peakRss, player.Taps);
    return 0;
}

void Frontend::PrintMeasurements(const FrameTimes& t, double seconds, double processCpu, double period,
                                 double firstFrame, double peakRss, int taps) const {
    // A run too short to pass the warm-up still reports, with no steady frames.
    const size_t n = t.Work.size();
    if (n == 0) seconds = 0;
    auto ms = [](double s) { return s * 1e3; };
    int late = int(std::count_if(t.Work.begin(), t.Work.end(), [&](double w) { return w > period; }));
    const gl::RenderStats& stats = m_renderer.Stats();
    std::printf("{\"taps\":%d,\"frames\":%zu,\"seconds\":%.3f,\"fps\":%.1f,\"frames_over_budget\":%d,"
                "\"work_ms_mean\":%.2f,\"work_ms_p95\":%.2f,\"work_ms_max\":%.2f,"
                "\"update_ms_mean\":%.2f,\"draw_ms_mean\":%.2f,\"swap_ms_mean\":%.2f,"
                "\"main_cpu_ms_mean\":%.2f,\"main_cpu_ms_p95\":%.2f,\"process_cpu_ms_per_frame\":%.2f,"
                "\"first_frame_ms\":%.0f,\"rss_mb_peak\":%.1f,\"draw_calls\":%d,\"triangles\":%d,"
                "\"width\":%d,\"height\":%d,\"context\":\"%s\"}\n",
                taps, n, seconds, seconds > 0 ? double(n) / seconds : 0.0, late, ms(Mean(t.Work)),
                ms(Percentile(t.Work, 0.95)), ms(Percentile(t.Work, 1.0)), ms(Mean(t.Update)),
                ms(Mean(t.Draw)), ms(Mean(t.Swap)), ms(Mean(t.Cpu)), ms(Percentile(t.Cpu, 0.95)),
                n ? ms(processCpu) / double(n) : 0.0, ms(firstFrame), peakRss, stats.DrawCalls,
                stats.Triangles, m_target.Width, m_target.Height, m_window.ContextDescription().c_str());
    std::fflush(stdout);
}

int Frontend::Run() {
    if (!Start()) return 1;
    int status = m_options.Screenshot.empty() ? Play() : Screenshot();
    // The game goes before the device and the context it draws and plays with.
    m_app.reset();
    return status;
}

} // namespace

int PlayMain(int argc, char** argv) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "blockpark: %s\n%s", error.c_str(), PlayUsage());
        return 2;
    }
    if (options.Help) {
        std::fputs(PlayUsage(), stdout);
        return 0;
    }
    Frontend frontend(std::move(options));
    return frontend.Run();
}

} // namespace bp::platform
