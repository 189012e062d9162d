/*
 * Ranks a device against paired CPU and GPU requirements, writes the settings out as text for the
 * ranking events, and names the fields for reading and saving. Both the ranking and the text go by
 * index: entry i of each table describes level i, and entries beyond the shorter table are
 * ignored.
 */
#include "game/quality/AutoQualityData.h"

#include <algorithm>
#include <cstdio>

namespace Tarvex::Analysis::Optimization {

const char* ShaderLevelName(ShaderLevel level) {
    for (const auto& [name, value] : eng::EnumNames<ShaderLevel>::Get())
        if (value == static_cast<int>(level)) return name.c_str();
    // A value outside the enum's table still gives printable text.
    return "?";
}

// Entries run from the lowest level up, in step with the GPU table below; GetRank relies on that
// order when it searches from the end.
std::vector<CPUThreshold> AutoQualityData::BaseCpuThresholds() { return {{1200, 2, 1400}, {2500, 4, 1700}, {4000, 8, 1900}}; }

std::vector<GPUThreshold> AutoQualityData::BaseGpuThresholds() {
    return {{1200, false, ShaderLevel::DX10}, {2500, true, ShaderLevel::Metal}, {4000, true, ShaderLevel::DX11}};
}

int AutoQualityData::GetRank(const eng::DeviceInfo& d) const {
    // The last index both tables have: sizes 4 and 3 give 2. The cast to int comes before the
    // subtraction, so an empty table gives -1 instead of wrapping round.
    const int n = static_cast<int>(std::min(cpuThresholds.size(), gpuThresholds.size())) - 1;
    if (n < 0) return 0;
    if (d.systemMemoryMB <= 0 || d.processorCount <= 0 || d.processorFrequencyMHz <= 0 || d.graphicsMemoryMB <= 0 || d.graphicsShaderLevel <= 0)
        return n / 2;
    // Both halves must hold at the same index: if the CPU meets entries 1 and 2 but the GPU only
    // entry 1, the rank is 1. Entry 0 is not tested; it is where a device lands when no higher
    // pair holds.
    for (int i = n; i >= 1; --i)
        if (cpuThresholds[static_cast<size_t>(i)].IsValid(d) && gpuThresholds[static_cast<size_t>(i)].IsValid(d)) return i;
    return 0;
}

namespace {
const char* Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string AutoQualityData::ToString(const std::vector<std::string>& levelNames) const {
    std::string s = std::string("autoInit: ") + Bool(autoInit) + "\n forceQualityIndex: " + std::to_string(forceQualityIndex) +
                    "\n reuseSavedRank: " + Bool(reuseSavedRank) + "\n";
    const size_t pairs = std::min(cpuThresholds.size(), gpuThresholds.size());
    // The last pair is not listed: the text has always stopped one short of it.
    for (size_t j = 0; j + 1 < pairs && j < levelNames.size(); ++j) {
        const CPUThreshold& c = cpuThresholds[j];
        const GPUThreshold& g = gpuThresholds[j];
        s += levelNames[j] + " \n";
        s += "CPU - RAM " + std::to_string(c.ram) + " freq " + std::to_string(c.frequency) + " Core count " + std::to_string(c.processorCount) + " \n";
        s += "GPU - RAM " + std::to_string(g.ram) + " shader lvl " + ShaderLevelName(g.shaderLevel) + " Multi-thread " + Bool(g.isMultiThreaded) + " \n";
    }
    s += std::string("refreshQuality: ") + Bool(refreshQuality) + "\n refreshSamples: " + std::to_string(refreshSamples) +
         "\n refreshSpan: " + std::to_string(refreshSpanMilliseconds) + " Lower FPS: " + std::to_string(fpsLowerThreshold) +
         "\n Upper FPS: " + std::to_string(fpsUpperThreshold) + "\n";
    s += "Active controllers: \n";
    // Only the controllers' names go into the text, not their stored values.
    for (const std::string& name : activeControllers) s += name + "\n";
    return s;
}

// These strings are the keys of the stored record, so changing one cuts off data saved under the
// old key. A new setting belongs here and also in AutoQualityScriptable's fields, both its
// conversions and its own Reflect.
void AutoQualityData::Reflect(eng::TypeBuilder<AutoQualityData>& t) {
    t.Field("autoInit", &AutoQualityData::autoInit)
        .Field("forceQualityIndex", &AutoQualityData::forceQualityIndex)
        .Field("reuseSavedRank", &AutoQualityData::reuseSavedRank)
        .Field("cpuThresholds", &AutoQualityData::cpuThresholds)
        .Field("gpuThresholds", &AutoQualityData::gpuThresholds)
        .Field("refreshQuality", &AutoQualityData::refreshQuality)
        .Field("refreshSpanMilliseconds", &AutoQualityData::refreshSpanMilliseconds)
        .Field("refreshSamples", &AutoQualityData::refreshSamples)
        .Field("refreshSamplesLow", &AutoQualityData::refreshSamplesLow)
        .Field("fpsLowerThreshold", &AutoQualityData::fpsLowerThreshold)
        .Field("fpsUpperThreshold", &AutoQualityData::fpsUpperThreshold)
        .Field("activeControllers", &AutoQualityData::activeControllers)
        .Field("controllersData", &AutoQualityData::controllersData);
}

}  // namespace Tarvex::Analysis::Optimization
