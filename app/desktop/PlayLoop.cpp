// The play loop: one game frame a display frame, paced on a steady cadence where the swap does
// not wait for the display; a measured run (--measure) records each steady frame's times and
// prints them when it ends.

#include "app/desktop/DesktopFrontend.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/ProcessMetrics.h"
#include "app/sim/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace bp::app {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int DesktopFrontend::Play() {
    // A virtual display may claim a low rate (Xvfb says 50 Hz); the game paces itself at 60 or more.
    const double period = 1.0 / double(std::max(60, m_window.RefreshRate()));
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    MeasuredRun run;
    run.Period = period;
    double cpuSteady = 0;
    Clock::time_point start = Clock::now(), last = start, deadline = start, steady = start;
    long frames = 0;
    // The first frames upload meshes and glyphs; measurements count the steady state after them.
    const long warmUp = 10;
    AutoPlayer player;
    // A scripted run (--script) first plays its script, each frame drawn, then plays on by itself
    // (a measured one without the autoplayer's taps, which would close the script's screens).
    const bool autoPlay = m_options.AutoPlay || (m_options.Measure && m_options.Script.empty());
    if (!m_options.Script.empty()) {
        int status = RunScript(period, [this] {
            if (m_samples > 1) m_multisample.ResolveTo(0);
            m_window.SwapBuffers();
        });
        if (status != 0) return status;
        start = last = deadline = Clock::now();
    }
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
        if (autoPlay) player.Frame(Seconds(frameStart - start));
        m_app->Frame(frames == 0 ? period : Seconds(frameStart - last));
        last = frameStart;
        if (m_samples > 1) m_multisample.ResolveTo(0);
        Clock::time_point updated = Clock::now();
        m_window.SwapBuffers();
        ++frames;
        Clock::time_point done = Clock::now();
        if (run.FirstFrame < 0) {
            run.FirstFrame = SecondsSinceExec();
            engine::Log::Info("First frame on screen " + std::to_string(int(run.FirstFrame * 1000)) +
                              " ms after start");
        }
        if (m_options.Measure) {
            if (frames == warmUp) {
                steady = done;
                cpuSteady = ProcessCpuSeconds();
            } else if (frames > warmUp) {
                double draw = m_renderSystem ? m_renderSystem->LastSeconds() : 0;
                FrameTimes& t = run.Times;
                t.Work.push_back(Seconds(done - frameStart));
                t.Update.push_back(Seconds(updated - frameStart) - draw);
                t.Draw.push_back(draw);
                t.Swap.push_back(Seconds(done - updated));
                t.Cpu.push_back(ThreadCpuSeconds() - cpuAtStart);
            }
            run.PeakRss = std::max(run.PeakRss, ResidentMegabytes());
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
    if (m_options.Measure) {
        run.Seconds = Seconds(Clock::now() - steady);
        run.ProcessCpu = ProcessCpuSeconds() - cpuSteady;
        run.Taps = player.Taps();
        run.DrawCalls = m_renderer.Stats().DrawCalls;
        run.Triangles = m_renderer.Stats().Triangles;
        run.Width = m_target.Width;
        run.Height = m_target.Height;
        run.Context = m_window.ContextDescription();
        std::printf("%s\n", MeasurementsJson(run).c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace bp::app
