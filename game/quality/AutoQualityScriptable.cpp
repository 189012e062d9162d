/*
 * Converts between the settings asset and the AutoQualityData used at run time. Most fields are
 * copied straight across; the controllers' values are the exception, held as JSON text in the
 * asset and as a map in the data. ToData parses that text and FromData writes it, so the two must
 * be kept in step.
 */
#include "game/quality/AutoQualityScriptable.h"

namespace Tarvex::Analysis::Optimization {

AutoQualityData AutoQualityScriptable::ToData(std::string* problem) const {
    AutoQualityData d;
    d.autoInit = autoInit;
    d.forceQualityIndex = forceQualityIndex;
    d.reuseSavedRank = reuseSavedRank;
    d.cpuThresholds = cpuThresholds;
    d.gpuThresholds = gpuThresholds;
    d.refreshQuality = refreshQuality;
    d.refreshSpanMilliseconds = refreshSpanMilliseconds;
    d.refreshSamples = refreshSamples;
    d.refreshSamplesLow = refreshSamplesLow;
    d.fpsLowerThreshold = fpsLowerThreshold;
    d.fpsUpperThreshold = fpsUpperThreshold;
    d.activeControllers = activeController;
    // Empty text is valid and means no stored values, so it reports no problem.
    if (!controllerParams.empty()) {
        // With exceptions turned off, text that cannot be parsed gives a discarded value, which is
        // not an object. It therefore ends in the same branch as valid JSON of another kind, such
        // as a list.
        nlohmann::json map = nlohmann::json::parse(controllerParams, nullptr, false);
        if (map.is_object()) {
            // The values stay as plain JSON; each is read into a controller's own type only when
            // GetOrCreateData asks for it.
            for (auto it = map.begin(); it != map.end(); ++it) d.controllersData[it.key()] = it.value();
        } else if (problem) {
            *problem = "field controllerParams: not the text of a JSON object";
        }
    }
    return d;
}

void AutoQualityScriptable::FromData(const AutoQualityData& d) {
    autoInit = d.autoInit;
    forceQualityIndex = d.forceQualityIndex;
    reuseSavedRank = d.reuseSavedRank;
    cpuThresholds = d.cpuThresholds;
    gpuThresholds = d.gpuThresholds;
    refreshQuality = d.refreshQuality;
    refreshSpanMilliseconds = d.refreshSpanMilliseconds;
    refreshSamples = d.refreshSamples;
    refreshSamplesLow = d.refreshSamplesLow;
    fpsLowerThreshold = d.fpsLowerThreshold;
    fpsUpperThreshold = d.fpsUpperThreshold;
    activeController = d.activeControllers;
    // An empty map becomes empty text and not "{}", matching the empty case that ToData skips.
    controllerParams = d.controllersData.empty() ? std::string() : nlohmann::json(d.controllersData).dump();
}

// The keys follow this struct's own names, so the controllers are read from activeController here
// but from activeControllers in the remote record. A field left out of this list would not be read
// from the asset and would keep its default.
void AutoQualityScriptable::Reflect(eng::TypeBuilder<AutoQualityScriptable>& t) {
    t.Field("autoInit", &AutoQualityScriptable::autoInit)
        .Field("forceQualityIndex", &AutoQualityScriptable::forceQualityIndex)
        .Field("reuseSavedRank", &AutoQualityScriptable::reuseSavedRank)
        .Field("cpuThresholds", &AutoQualityScriptable::cpuThresholds)
        .Field("gpuThresholds", &AutoQualityScriptable::gpuThresholds)
        .Field("refreshQuality", &AutoQualityScriptable::refreshQuality)
        .Field("refreshSpanMilliseconds", &AutoQualityScriptable::refreshSpanMilliseconds)
        .Field("refreshSamples", &AutoQualityScriptable::refreshSamples)
        .Field("refreshSamplesLow", &AutoQualityScriptable::refreshSamplesLow)
        .Field("fpsLowerThreshold", &AutoQualityScriptable::fpsLowerThreshold)
        .Field("fpsUpperThreshold", &AutoQualityScriptable::fpsUpperThreshold)
        .Field("activeController", &AutoQualityScriptable::activeController)
        .Field("controllerParams", &AutoQualityScriptable::controllerParams);
}

}  // namespace Tarvex::Analysis::Optimization
