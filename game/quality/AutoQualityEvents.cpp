/*
 * Turns a device and its rank into the JSON properties of the ranking events and passes them to
 * Halyard. The public calls differ only in event name and properties; they share Send, which fixes
 * the remaining arguments.
 */
#include "game/quality/AutoQualityEvents.h"

#include "game/publisher/Halyard.h"

namespace Tarvex::Analysis::Optimization {

namespace {
void Send(const char* name, const nlohmann::ordered_json& properties) {
    Halyard::TrackCustomEvent(name, properties, std::string("custom"), std::vector<AnalyticsProvider>{AnalyticsProvider::TarvexAnalytics});
}
}  // namespace

nlohmann::ordered_json AutoQualityEvents::DeviceInfoRecord(const eng::DeviceInfo& d) {
    // The library reads a braced list as an object only while every element is a pair that starts
    // with a string; one element of another shape would turn the whole record into an array.
    return {{"cpuRam", d.systemMemoryMB},   {"cpuProcessorCount", d.processorCount},  {"cpuFrequency", d.processorFrequencyMHz},
            {"gpuRam", d.graphicsMemoryMB}, {"gpuIsMultiThreaded", d.graphicsMultiThreaded}, {"gpuShaderLevel", d.graphicsShaderLevel}};
}

void AutoQualityEvents::FirstLaunchRanking(const eng::DeviceInfo& d, int rank, const std::string& features, const std::string& setup) {
    Send("FirstLaunchRanking", {{"DeviceModel", d.deviceModel}, {"DeviceInfo", DeviceInfoRecord(d)}, {"Rank", rank}, {"ActiveFeatures", features}, {"AutoQualitySetup", setup}});
}

void AutoQualityEvents::LaunchRanking(const eng::DeviceInfo& d, int rank, const std::string& features, const std::string& setup) {
    // Later launches leave out the DeviceInfo record that the first launch sends.
    Send("LaunchRanking", {{"DeviceModel", d.deviceModel}, {"Rank", rank}, {"ActiveFeatures", features}, {"AutoQualitySetup", setup}});
}

void AutoQualityEvents::ClosureRanking(const eng::DeviceInfo& d, int rank) { Send("ClosureRanking", {{"DeviceModel", d.deviceModel}, {"Rank", rank}}); }

void AutoQualityEvents::RankingChange(const eng::DeviceInfo& d, int rank) { Send("RankingChange", {{"DeviceModel", d.deviceModel}, {"Rank", rank}}); }

}  // namespace Tarvex::Analysis::Optimization
