// The gameplay trace: JSON lines, one event per line, each with frame, t (unscaled seconds),
// gt (scaled seconds), event and the event's own fields. Headless runs write it to a file; the
// script player listens to it to wait for events. Emitting costs nothing while nobody listens.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace eng {

struct Time;

class Trace {
public:
    explicit Trace(const Time& time) : time(time) {}
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // "-" writes to standard output.
    bool Open(const std::string& path, std::string* error = nullptr);
    void Close();
    void Flush();  // what was emitted reaches the file now (it survives a kill from here on)
    bool Active() const { return out != nullptr || !listeners.Empty(); }

    void Emit(std::string_view event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    Event<std::string_view, const nlohmann::ordered_json&> listeners;  // (event, whole line)

private:
    const Time& time;
    FILE* out = nullptr;
    bool ownsFile = false;
};

}  // namespace eng
