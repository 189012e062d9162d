/*
 * Sets the engine's target frame rate from the scene's list when automatic quality reports a
 * level. Until a level with an entry arrives, the target found in Start stays in force.
 */
#include "game/quality/FrameRateQualityController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using Tarvex::Analysis::Optimization::AutoQuality;

void FrameRateQualityController::Start() {
    subscription = AutoQuality::Subscribe([this](int level) { OnQualityChange(level); });
    _currentFrameRate = gameObject->GetWorld().GetEngine().time.targetFrameRate;
}

void FrameRateQualityController::OnQualityChange(int qualityLevel) {
    // A level the scene gives no rate for keeps the one in force.
    if (qualityLevel < 0 || static_cast<size_t>(qualityLevel) >= frameRatePerLevel.size()) return;
    // With rates {30, 60}, level 1 sets 60.
    _currentFrameRate = frameRatePerLevel[static_cast<size_t>(qualityLevel)];
    gameObject->GetWorld().GetEngine().time.targetFrameRate = _currentFrameRate;
}
