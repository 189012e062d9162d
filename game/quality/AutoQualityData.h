// AutoQualityData: the settings of automatic quality, also the publisher's remote record of that
// name (field names are its keys). It carries the per-level device requirements, the frame-rate
// loop's span, thresholds and run lengths, and the controllers to create with their values.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "game/quality/QualityThresholds.h"

namespace eng {
// Per-controller values keyed by the controller's full type name; each value is plain JSON the
// controller reads into its own type.
template <>
struct Serializer<std::map<std::string, nlohmann::json>> {
    static constexpr FieldKind kKind = FieldKind::Other;
    static std::string TypeName() { return "Map<string, json>"; }
    static void Save(const std::map<std::string, nlohmann::json>& v, nlohmann::json& out, SaveContext&) {
        out = nlohmann::json::object();
        for (const auto& [k, value] : v) out[k] = value;
    }
    static bool Load(std::map<std::string, nlohmann::json>& v, const nlohmann::json& in, LoadContext& ctx) {
        if (!in.is_object()) return ctx.Fail("expected an object of controller values");
        v.clear();
        for (auto it = in.begin(); it != in.end(); ++it) v[it.key()] = it.value();
        return true;
    }
};
}  // namespace eng

namespace Tarvex::Analysis::Optimization {

inline constexpr const char* kNamespace = "Tarvex.Analysis.Optimization";

struct AutoQualityData {
    ENG_RECORD(AutoQualityData)
    bool autoInit = true;
    int forceQualityIndex = -1;
    bool reuseSavedRank = true;
    std::vector<CPUThreshold> cpuThresholds = BaseCpuThresholds();
    std::vector<GPUThreshold> gpuThresholds = BaseGpuThresholds();
    bool refreshQuality = true;
    int refreshSpanMilliseconds = 2000;
    int refreshSamples = 3;
    int refreshSamplesLow = 2;
    int fpsLowerThreshold = 15;
    int fpsUpperThreshold = 60;
    std::vector<std::string> activeControllers = {std::string(kNamespace) + ".QualitySettingsController"};
    std::map<std::string, nlohmann::json> controllersData;

    // The device's level in the tables: the highest i >= 1 whose two thresholds both hold, else 0;
    // a device that reads 0 or less anywhere sits in the middle.
    int GetRank(const eng::DeviceInfo& device) const;
    // The settings as text for the ranking events; `levelNames` are the engine's quality levels.
    std::string ToString(const std::vector<std::string>& levelNames) const;

    static std::vector<CPUThreshold> BaseCpuThresholds();
    static std::vector<GPUThreshold> BaseGpuThresholds();
    static void Reflect(eng::TypeBuilder<AutoQualityData>& t);
};

}  // namespace Tarvex::Analysis::Optimization
