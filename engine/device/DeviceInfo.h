// DeviceInfo describes the machine the game runs on: memory, processors, a model name and the
// graphics capabilities that the automatic quality system ranks a device by. ReadFromMachine()
// fills it from the operating system; the graphics fields start at plausible defaults that the
// renderer overwrites once it knows the GPU. ApplyOverrides() sets any field by its name, so
// tests, headless runs and saved settings can pose as a particular device.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct DeviceInfo {
    int systemMemoryMB = 0;
    int processorCount = 1;
    int processorFrequencyMHz = 0;
    int graphicsMemoryMB = 1024;
    bool graphicsMultiThreaded = false;
    int graphicsShaderLevel = 45;
    std::string deviceModel = "Desktop";
    std::string graphicsDeviceName = "Generic GPU";

    static DeviceInfo ReadFromMachine();

    // Sets fields by their names above ("systemMemoryMB" -> "2048"). Unknown names and values that
    // do not parse leave the field alone and are returned as messages naming the key.
    std::vector<std::string> ApplyOverrides(const std::map<std::string, std::string>& overrides);

    // "MemTotal:  16318460 kB" in /proc/meminfo text, in megabytes.
    static std::optional<int> ParseMemInfoMB(std::string_view meminfo);
    // Highest "cpu MHz" line in /proc/cpuinfo text (cores may be clocked differently).
    static std::optional<int> ParseCpuInfoMHz(std::string_view cpuinfo);
    // A cpufreq file's kHz value (e.g. cpuinfo_max_freq), in MHz.
    static std::optional<int> ParseCpuFreqKHz(std::string_view text);
    // A DMI product name, trimmed; nullopt when blank or a placeholder the vendor left unset.
    static std::optional<std::string> ParseProductName(std::string_view text);
};

}  // namespace eng
