// The per-engine state behind AutoQuality's class-wide calls. As an engine system its update
// runs the frame-rate loop: one sample per span of real (unscaled) seconds, the first at once.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/quality/AutoQuality.h"
#include "game/quality/QualityController.h"

namespace Tarvex::Analysis::Optimization {

class AutoQualityService : public eng::EngineSystem {
public:
    explicit AutoQualityService(eng::Engine& engine) : engine(engine) {}
    ~AutoQualityService() override;
    // Created, and its loading started, on first use.
    static AutoQualityService& Current();

    eng::Engine& engine;
    AutoQuality::State _state = AutoQuality::State::None;
    std::mutex _lock;
    float lastFPS = 0, fps = 0;
    int64_t lastFrameCount = 0;
    int _counter = 0, _counterLow = 0;
    AutoQualityData _data;
    int _qualityLevel = 0;
    std::vector<std::function<void()>> _loadCompleted;
    eng::Event<int> _qualityChanged;

    bool initialized = false;
    bool loopRunning = false;
    double nextSampleAt = 0;
    int rankingChangeToken = 0;
    int quitToken = 0;
    std::vector<std::unique_ptr<QualityController>> controllers;
    std::vector<std::pair<IQualityObserver*, int>> observers;  // with their subscription tokens
    // False once the service is going: subscriptions disposed after that have nothing to leave.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void LoadData();
    void OnAutoQualityDataRead(const AutoQualityData& data);
    void Sample();
    void OnQuit();
    void Update() override;
};

}  // namespace Tarvex::Analysis::Optimization
