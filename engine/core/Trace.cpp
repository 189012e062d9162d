/*
 * Builds one JSON object per event, stamps it with the frame and both clocks, and hands it first
 * to the output stream, then to the listeners. Either one alone is enough to make the trace
 * active.
 */
#include "engine/core/Trace.h"

#include <cmath>

#include "engine/core/Time.h"

namespace eng {

namespace {
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }
}  // namespace

Trace::~Trace() { Close(); }

bool Trace::Open(const std::string& path, std::string* error) {
    // Closing first also resets ownsFile, so standard output is not taken for a file to close.
    Close();
    if (path == "-") {
        out = stdout;
        return true;
    }
    out = std::fopen(path.c_str(), "w");
    if (!out) {
        if (error) *error = path + ": cannot write the trace";
        return false;
    }
    ownsFile = true;
    return true;
}

void Trace::Close() {
    // Standard output belongs to the process, so it is flushed but left open.
    if (out && ownsFile) std::fclose(out);
    else if (out) std::fflush(out);
    out = nullptr;
    ownsFile = false;
}

void Trace::Flush() {
    if (out) std::fflush(out);
}

void Trace::Emit(std::string_view event, const nlohmann::ordered_json& fields) {
    if (!Active()) return;
    nlohmann::ordered_json line;
    line["frame"] = time.frameCount;
    line["t"] = Round4(time.unscaledTime);
    line["gt"] = Round4(time.time);
    line["event"] = event;
    // Copied last, so an event field named "t" would replace the clock value.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (out) {
        // Text from saved settings or assets may hold invalid UTF-8; it must not stop the trace.
        std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::fputs(text.c_str(), out);
        std::fputc('\n', out);
    }
    listeners.Invoke(event, line);
}

}  // namespace eng
