// A bare engine with the publisher substitute and the engine's quality levels, for automatic
// quality's cases: settings come through the remote record, the device is posed by hand.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/quality/QualitySystem.h"
#include "game/publisher/Halyard.h"
#include "game/quality/AutoQuality.h"
#include "game/quality/QualityTypes.h"

namespace qkit {

struct QualityEngine {
    std::unique_ptr<eng::Engine> engine;
    std::vector<nlohmann::ordered_json> quality;    // traced `quality` lines
    std::vector<nlohmann::ordered_json> analytics;  // traced analytics events

    explicit QualityEngine(const nlohmann::json& record = nullptr, eng::Platform platform = eng::Platform::Desktop) {
        eng::Log::SetQuiet(true);
        game::RegisterQualityTypes();
        eng::EngineConfig cfg;
        cfg.loadProject = false;
        cfg.platform = platform;
        engine = std::make_unique<eng::Engine>(cfg);
        Halyard::Install(*engine);
        if (!record.is_null()) Halyard::SetConfigOverride("records", {{"AutoQualityData", record}});
        eng::QualitySystem::Of(*engine);
        engine->trace.listeners.Subscribe([this](std::string_view ev, const nlohmann::ordered_json& line) {
            if (ev == "quality") quality.push_back(line);
            if (ev == "analytics") analytics.push_back(line);
        });
    }
    eng::QualitySystem& Quality() { return eng::QualitySystem::Of(*engine); }
    void Run(double seconds) { engine->RunFor(seconds); }
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& a : analytics) names.push_back(a["name"].get<std::string>());
        return names;
    }
};

// A device description by its fields.
inline eng::DeviceInfo Device(int ram, int cores, int mhz, int gpuRam, bool multiThreaded, int shaderLevel) {
    eng::DeviceInfo d;
    d.systemMemoryMB = ram;
    d.processorCount = cores;
    d.processorFrequencyMHz = mhz;
    d.graphicsMemoryMB = gpuRam;
    d.graphicsMultiThreaded = multiThreaded;
    d.graphicsShaderLevel = shaderLevel;
    return d;
}

}  // namespace qkit
