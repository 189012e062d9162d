// Engine log with levels. Every message also reaches the active captures, which tests use to
// assert the warnings and errors the game writes. Messages go to stderr from Warning up
// (Info too when verbose), never to stdout, which belongs to traces and dumps.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    static void SetVerbose(bool verbose);
    static void SetQuiet(bool quiet);  // nothing to stderr (tests)
};

// Collects every message written while it lives (on this thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    int Count(LogLevel level, std::string_view containing = {}) const;
    bool Contains(std::string_view text) const;
    void Clear() { entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries;
    LogCapture* previous = nullptr;
};

}  // namespace eng
