// The device a run poses as (--device FILE): a JSON object of DeviceInfo fields by name
// ("systemMemoryMB": 2048, "graphicsMultiThreaded": false, "deviceModel": "Phone"...) and
// optionally "frameSeconds", the frame time the frame-rate sampling is to measure (0.1 reads as
// 10 frames per second), so a headless run can show how automatic quality answers a slow device.
#pragma once
#include <map>
#include <string>

namespace eng {
class QualitySystem;
}

namespace somersault {

struct DeviceOverride {
    std::map<std::string, std::string> fields;
    double frameSeconds = 0;

    // Empty on success, else one line naming the file and the key at fault.
    std::string Load(const std::string& path);
    void ApplyTo(eng::QualitySystem& quality) const;
};

}  // namespace somersault
