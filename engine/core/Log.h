#pragma once
// The engine's log: three levels, written to standard error, and open to listeners (tests, the
// scenario runner) that want to see every line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    using Listener = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Whether lines also go to standard error (on by default; tests and tools may switch it off).
    static void SetEcho(bool echo);
    static bool Echo();
};

// Collects every line written while it lives. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear() { m_lines.clear(); }

private:
    int m_id;
    std::vector<LogLine> m_lines;
};

} // namespace engine
