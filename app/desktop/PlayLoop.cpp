// The play loop: one game frame a display frame while something on screen changes, paced on a
// steady cadence where the swap does not wait for the display; while nothing changes, nothing is
// drawn or presented and the loop waits for input or the game's next timer (ticking the game at
// least every kIdleStep, so per-frame game code still runs). A measured run (--measure) records
// each drawn steady frame's times and prints them when it ends.

#include "app/desktop/DesktopFrontend.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/IdleWait.h"
#include "app/desktop/ProcessMetrics.h"
#include "app/sim/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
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
    long frames = 0, ticks = 0;
    // The first frames upload meshes and glyphs; measurements count the steady state after them.
    const long warmUp = 10;
    // A measured run taps the board alone, the same every time; --autoplay plays the whole game.
    AutoPlayer player(m_options.Measure ? AutoPlayer::Reach::Board : AutoPlayer::Reach::WholeGame);
    // A scripted run (--script) first plays its script, each frame drawn, then plays on by itself
    // (a measured one without the autoplayer's taps, which would close the script's screens).
    const bool autoPlay = m_options.AutoPlay || (m_options.Measure && m_options.Script.empty());
    if (!m_options.Script.empty()) {
        int status = RunScript(period, [this] {
            if (!m_renderSystem || !m_renderSystem->Drew()) return;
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
        m_app->Frame(ticks == 0 ? period : Seconds(frameStart - last));
        last = frameStart;
        ++ticks;
        const bool drew = m_renderSystem && m_renderSystem->Drew();
        Clock::time_point updated = Clock::now();
        if (drew) {
            if (m_samples > 1) m_multisample.ResolveTo(0);
            m_window.SwapBuffers();
            ++frames;
        }
        Clock::time_point done = Clock::now();
        if (drew && run.FirstFrame < 0) {
            run.FirstFrame = SecondsSinceExec();
            engine::Log::Info("First frame on screen " + std::to_string(int(run.FirstFrame * 1000)) +
                              " ms after start");
        }
        if (m_options.Measure) {
            if (ticks == warmUp) {
                steady = done;
                cpuSteady = ProcessCpuSeconds();
            } else if (ticks > warmUp && drew) {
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
        if (!drew && !engine::Redraw::Requested()) {
            // Nothing changed on screen: wait for input or the next timer, at least a frame's time.
            double wait = IdleWaitSeconds(m_app->World().GetScene().SecondsUntilTimerDue(), period);
            if (m_options.Measure) wait = std::min(wait, m_options.After - Seconds(Clock::now() - start));
            m_window.WaitEvents(wait - Seconds(Clock::now() - frameStart));
            deadline = Clock::now();
        } else if (!m_options.NoVSync) {
            // Where the swap does not wait for the display (no vsync, a virtual display), frames
            // are paced here on a steady cadence so the game does not spin.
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
        run.BakedDraws = m_renderer.Stats().BakedDraws;
        run.Width = m_target.Width;
        run.Height = m_target.Height;
        run.Context = m_window.ContextDescription();
        std::printf("%s\n", MeasurementsJson(run).c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace bp::app
