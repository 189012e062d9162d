// Reading a run's trace file back: its lines as JSON, and where an event first comes.
#pragma once
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "RunTest.h"

namespace apptest {

inline std::vector<nlohmann::json> TraceLines(const std::string& file) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The index of the first line at or after `from` with that event (and field value), or -1.
inline int Find(const std::vector<nlohmann::json>& lines, const std::string& event, size_t from = 0, const char* field = nullptr,
                const std::string& value = "") {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i]["event"] == event && (!field || (lines[i].contains(field) && lines[i][field] == value))) return static_cast<int>(i);
    return -1;
}

}  // namespace apptest
