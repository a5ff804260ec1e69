#pragma once
// The scenario runner behind `blockpark sim`: plays the real first scene headless at a fixed
// frame step and follows a script of taps, waits, store edits and dumps, one command a line.
// Level designers, bug reports and the integration tests all drive the game through it.

#include "app/GameApp.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace bp::app {

struct SimOptions {
    double Fps = 60;
    std::string StorePath;         // empty: an in-memory store; scheduled notifications are kept beside it
    bool FromNotification = false; // started as if by a tap on the pending reminder
};

class ScenarioRunner {
public:
    // The most frames one command may advance (about 4.6 hours of play at 60 fps): a longer
    // `wait` or `frames` is a script error rather than a run that never ends.
    static constexpr int kMaxFramesPerCommand = 1'000'000;
    // A script file is read whole, when it is a regular file of at most this many bytes.
    static constexpr size_t kMaxScriptBytes = size_t{16} << 20;

    // Throws std::runtime_error when the store path names a directory or cannot be opened, and
    // the game's own error when it cannot start (its level table missing or unreadable).
    explicit ScenarioRunner(SimOptions options = {});
    // Drives a game that someone else owns (the desktop frontend's, for scripted pictures):
    // every frame goes through `frame`, which steps the game by 1 / fps.
    ScenarioRunner(GameApp& app, std::function<void()> frame, double fps);
    ~ScenarioRunner();

    // Runs a script; dumps go to `out`, errors to `err`. Answers the exit status: 0, or 2 for a
    // script error (unknown command, malformed line, a command that failed, a script that cannot
    // be read), whose message names the line number.
    int Run(std::istream& script, std::ostream& out, std::ostream& err);
    // Runs one line (1-based number for messages); false on a script error (message in `error`).
    bool RunLine(const std::string& line, int number, std::ostream& out, std::string& error);

    // The state as one flat JSON object (the `dump` command).
    nlohmann::json Dump();

    // Puts a layout in place of the stored level's layout and resets the game (the `layout`
    // command); false with a message when the text is not a layout.
    bool LoadLayoutText(const std::string& text, const std::string& source, std::string& error);

    GameApp& App() { return *m_app; }
    double Fps() const { return m_options.Fps; }
    // One frame of the game.
    void Frame() { m_frame(); }
    // Frames until nothing moves, no push runs, no delayed call or routine is pending (≤ 30 s).
    void Idle();
    void AdvanceSeconds(double seconds);
    void AdvanceFrames(int frames);
    // The frames that `seconds` of game time take at the run's frame rate; false with a message
    // when they are more than one command may advance.
    bool FramesOf(double seconds, int& frames, std::string& error) const;
    // False with a message when `frames` is more than one command may advance (or not a count).
    static bool WithinFrameCap(double frames, std::string& error);

private:
    bool m_ownsClock = false;
    bool IsIdle() const;

    SimOptions m_options;
    std::unique_ptr<GameApp> m_owned;
    GameApp* m_app = nullptr;
    std::function<void()> m_frame;
    std::unique_ptr<struct LogTap> m_log;
};

// `blockpark sim [SCRIPT|-] [--store FILE] [--fps N] [--from-notification]`
int SimCommand(int argc, char** argv);

// `blockpark notifications [--store FILE]`: the reminders pending in the notification file beside
// the settings store (`defaultStore` without --store), one a line with its local date and time.
int NotificationsCommand(int argc, char** argv, const std::string& defaultStore);

} // namespace bp::app
