// FrameRateQualityController: the engine's target frame rate per quality level, from the scene.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "game/quality/AutoQuality.h"

// Holds the frame rates a scene gives for the quality levels and the subscription through which
// level changes arrive.
class FrameRateQualityController : public eng::Component {
    ENG_COMPONENT(FrameRateQualityController, eng::Component)
public:
    // Indexed by quality level from 0; it may be empty or shorter than the number of levels.
    std::vector<int> frameRatePerLevel;
    int _currentFrameRate = -1;

    void Start() override;
    void OnDestroy() override { subscription.reset(); }
    void OnQualityChange(int qualityLevel);

    static void Reflect(eng::TypeBuilder<FrameRateQualityController>& t) { t.Field("frameRatePerLevel", &FrameRateQualityController::frameRatePerLevel); }

private:
    std::unique_ptr<Tarvex::Analysis::Optimization::QualitySubscription> subscription;
};
