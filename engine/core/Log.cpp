#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {
// Lines may come from any thread (the settings store writes on its own): each is written and handed
// to every listener before the next one starts, and a listener removed is never called again. The
// mutex is recursive so that a listener may itself log.
struct LogState {
    std::recursive_mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.echo)
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    if (state.listeners.empty()) return;
    LogLine line{level, std::string(text)};
    // A listener may remove itself while it runs: walk a copy.
    auto listeners = state.listeners;
    for (auto& [id, listener] : listeners)
        listener(line);
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    auto& listeners = state.listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool echo) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.echo = echo;
}
bool Log::Echo() {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.echo;
}

LogCapture::LogCapture() : m_id(Log::AddListener([this](const LogLine& line) { m_lines.push_back(line); })) {}

LogCapture::~LogCapture() {
    Log::RemoveListener(m_id);
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const LogLine& line : m_lines)
        if (line.Level == level && line.Text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogLine& line : m_lines)
        if (line.Text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace engine
