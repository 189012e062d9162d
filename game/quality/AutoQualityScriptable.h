// AutoQualityScriptable: the per-platform settings asset in the game's resources,
// data/quality/<Platform>/AutoQualityScriptable.json. Its fields are those of AutoQualityData,
// except that the controllers are `activeController` and their values `controllerParams`, the
// map in serialized form (the JSON text of an object keyed by full controller type name).
#pragma once
#include <string>
#include <vector>

#include "game/quality/AutoQualityData.h"

namespace Tarvex::Analysis::Optimization {

struct AutoQualityScriptable {
    ENG_RECORD(AutoQualityScriptable)
    bool autoInit = true;
    int forceQualityIndex = -1;
    bool reuseSavedRank = true;
    std::vector<CPUThreshold> cpuThresholds = AutoQualityData::BaseCpuThresholds();
    std::vector<GPUThreshold> gpuThresholds = AutoQualityData::BaseGpuThresholds();
    bool refreshQuality = true;
    int refreshSpanMilliseconds = 2000;
    int refreshSamples = 3;
    int refreshSamplesLow = 2;
    int fpsLowerThreshold = 15;
    int fpsUpperThreshold = 60;
    std::vector<std::string> activeController;
    std::string controllerParams;

    // A new record with these values; `problem` gets a message when controllerParams is not the
    // text of a JSON object (the map is then empty).
    AutoQualityData ToData(std::string* problem = nullptr) const;
    void FromData(const AutoQualityData& data);

    static void Reflect(eng::TypeBuilder<AutoQualityScriptable>& t);
};

}  // namespace Tarvex::Analysis::Optimization
