/*
 * Reads a JSON file of device fields into text overrides and later lays them over the device
 * description that the quality system holds. Load does all the checking, so it has to succeed
 * before ApplyTo is called. Run calls ApplyTo after opening the window, so the overrides win over
 * what the window read.
 */
#include "app/somersault/DeviceOverride.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/device/DeviceInfo.h"
#include "engine/quality/QualitySystem.h"

namespace somersault {

std::string DeviceOverride::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return "--device: " + path + ": cannot open";
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // tests.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "--device: " + path + ": expected a JSON object of device fields";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (it.key() == "frameSeconds") {
            // The type test comes first because get<double> throws on a non-number. Zero is
            // refused because ApplyTo takes 0 as not given.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0 || v.get<double>() > 10)
                return "--device: " + path + ": frameSeconds: expected seconds above 0 and at most 10, got " + v.dump();
            frameSeconds = v.get<double>();
            continue;
        }
        // dump would keep the quotes of a string, so "Phone" is stored as Phone, while 2048 and
        // false become "2048" and "false".
        fields[it.key()] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    // Checked against a scratch description, so a bad key is refused before the run starts.
    eng::DeviceInfo scratch;
    std::vector<std::string> problems = scratch.ApplyOverrides(fields);
    if (!problems.empty()) return "--device: " + path + ": " + problems.front();
    return {};
}

void DeviceOverride::ApplyTo(eng::QualitySystem& quality) const {
    quality.device.ApplyOverrides(fields);
    if (frameSeconds > 0) quality.measuredFrameSeconds = frameSeconds;
}

}  // namespace somersault
