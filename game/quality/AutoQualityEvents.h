// The analytics events of automatic quality, sent to the publisher's own analytics.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/device/DeviceInfo.h"

namespace Tarvex::Analysis::Optimization {

class AutoQualityEvents {
public:
    static void FirstLaunchRanking(const eng::DeviceInfo& device, int rank, const std::string& activeFeatures, const std::string& setup);
    static void LaunchRanking(const eng::DeviceInfo& device, int rank, const std::string& activeFeatures, const std::string& setup);
    static void ClosureRanking(const eng::DeviceInfo& device, int rank);
    static void RankingChange(const eng::DeviceInfo& device, int rank);
    // The DeviceInfo record of the first-launch event.
    static nlohmann::ordered_json DeviceInfoRecord(const eng::DeviceInfo& device);
};

}  // namespace Tarvex::Analysis::Optimization
