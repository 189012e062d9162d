/*
 * Routes each message to the captures of the calling thread or to stderr. Captures form a linked
 * stack through their previous pointers, with the newest at the head. The verbose and quiet
 * switches are shared by all threads, unlike the captures.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
thread_local LogCapture* currentCapture = nullptr;
bool verbose = false;
bool quiet = false;
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        default: return "error";
    }
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::SetVerbose(bool v) { verbose = v; }
void Log::SetQuiet(bool q) { quiet = q; }

void Log::Write(LogLevel level, std::string_view message) {
    // Nested captures each get their own copy, and while one is active nothing is printed.
    for (LogCapture* c = currentCapture; c; c = c->previous) c->entries.push_back({level, std::string(message)});
    if (quiet || currentCapture) return;
    if (level == LogLevel::Info && !verbose) return;
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() : previous(currentCapture) { currentCapture = this; }
// Restoring the previous head is right only if captures end in reverse order of creation, as
// scoped locals do.
LogCapture::~LogCapture() { currentCapture = previous; }

// An empty text is found in every message, so the default counts all entries of the level.
int LogCapture::Count(LogLevel level, std::string_view containing) const {
    int n = 0;
    for (const auto& e : entries)
        if (e.level == level && e.message.find(containing) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
