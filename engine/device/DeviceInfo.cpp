/*
 * Reads machine facts from Linux's /proc and /sys text files and lets named overrides replace
 * them. ReadFromMachine passes each file's text to a parser that returns nullopt for unusable
 * input, and fills in a fallback there. The parsers take text, not paths, so they work without the
 * real files. ApplyOverrides shares the same strict number parsing but reports failures as
 * messages.
 */
#include "engine/device/DeviceInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace eng {
namespace {

// A file that cannot be opened yields an empty string, which the parsers turn into nullopt, so
// callers need no separate error path.
std::string ReadFile(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n";
    size_t begin = s.find_first_not_of(space);
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(space) - begin + 1);
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    // The whole trimmed text must be a number: " 42 " gives 42, while "42x", an empty text or a
    // value too large for the type gives nullopt.
    text = Trim(text);
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Calls `visit(key, value)` for each "key : value" line.
template <typename Visit>
void ForEachField(std::string_view text, Visit visit) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Splits at the first colon, so a value may itself contain colons. Lines without one are
        // skipped.
        size_t colon = line.find(':');
        if (colon != std::string_view::npos) visit(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

}  // namespace

std::optional<int> DeviceInfo::ParseMemInfoMB(std::string_view meminfo) {
    std::optional<int> result;
    ForEachField(meminfo, [&](std::string_view key, std::string_view value) {
        if (key != "MemTotal" || result) return;
        size_t unit = value.find(' ');
        std::optional<long long> kb = ParseNumber<long long>(value.substr(0, unit));
        // Adding 512 before the division rounds: 16318460 kB gives 16318972 / 1024 = 15936, where
        // plain truncation would give 15935.
        if (kb) result = static_cast<int>((*kb + 512) / 1024);  // nearest megabyte
    });
    return result;
}

std::optional<int> DeviceInfo::ParseCpuInfoMHz(std::string_view cpuinfo) {
    std::optional<int> result;
    ForEachField(cpuinfo, [&](std::string_view key, std::string_view value) {
        if (key != "cpu MHz") return;
        if (std::optional<double> mhz = ParseNumber<double>(value); mhz && *mhz > 0) {
            int rounded = static_cast<int>(std::lround(*mhz));
            // Keeps the maximum over all lines: 2399.6 and then 3100.2 give 2400, then 3100. With
            // no positive reading the result stays nullopt, which lets the caller try cpufreq.
            result = std::max(result.value_or(0), rounded);
        }
    });
    return result;
}

std::optional<int> DeviceInfo::ParseCpuFreqKHz(std::string_view text) {
    std::optional<long long> khz = ParseNumber<long long>(text);
    if (!khz || *khz <= 0) return std::nullopt;
    // Truncates, so 2999999 kHz becomes 2999 MHz.
    return static_cast<int>(*khz / 1000);
}

std::optional<std::string> DeviceInfo::ParseProductName(std::string_view text) {
    std::string_view name = Trim(text);
    std::string lower(name);
    // The lower-case copy serves only the comparison; the name is returned in its own case. The
    // unsigned char parameter matters because tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.empty() || lower == "to be filled by o.e.m." || lower == "default string" || lower == "system product name") {
        return std::nullopt;
    }
    return std::string(name);
}

DeviceInfo DeviceInfo::ReadFromMachine() {
    DeviceInfo info;
    info.systemMemoryMB = ParseMemInfoMB(ReadFile("/proc/meminfo")).value_or(0);
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
    info.processorCount = std::max(1u, std::thread::hardware_concurrency());
    // Virtual machines often report no clock in cpuinfo; cpufreq has the rated maximum then.
    std::optional<int> mhz = ParseCpuInfoMHz(ReadFile("/proc/cpuinfo"));
    if (!mhz) mhz = ParseCpuFreqKHz(ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    // 0 stands for a clock that neither source could give, as it does for memory above. The
    // graphics fields keep their defaults.
    info.processorFrequencyMHz = mhz.value_or(0);
    info.deviceModel = ParseProductName(ReadFile("/sys/class/dmi/id/product_name")).value_or("Desktop");
    return info;
}

// Entries are handled independently, so one bad value does not stop the rest. Messages come out in
// key order, since the map is sorted. Text fields take the value as it is, untrimmed.
std::vector<std::string> DeviceInfo::ApplyOverrides(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> problems;
    for (const auto& entry : overrides) {
        // Named references, not a structured binding: older compilers cannot capture those.
        const std::string& key = entry.first;
        const std::string& value = entry.second;
        auto setInt = [&](int& field) {
            if (std::optional<int> v = ParseNumber<int>(value)) field = *v;
            else problems.push_back(key + ": not an integer: \"" + value + "\"");
        };
        if (key == "systemMemoryMB") setInt(systemMemoryMB);
        else if (key == "processorCount") setInt(processorCount);
        else if (key == "processorFrequencyMHz") setInt(processorFrequencyMHz);
        else if (key == "graphicsMemoryMB") setInt(graphicsMemoryMB);
        else if (key == "graphicsShaderLevel") setInt(graphicsShaderLevel);
        else if (key == "graphicsMultiThreaded") {
            if (std::optional<bool> v = ParseBool(value)) graphicsMultiThreaded = *v;
            else problems.push_back(key + ": not a boolean: \"" + value + "\"");
        } else if (key == "deviceModel") deviceModel = value;
        else if (key == "graphicsDeviceName") graphicsDeviceName = value;
        else problems.push_back(key + ": no such device field");
    }
    return problems;
}

}  // namespace eng
