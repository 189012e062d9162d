/*
 * Hands levels and resolution shares to the engine's quality system and registers the controller
 * kinds.
 */
#include "game/quality/QualityControllers.h"

#include "engine/quality/QualitySystem.h"

namespace Tarvex::Analysis::Optimization {

void QualitySettingsController::OnQualityLevelChange(int level) { eng::QualitySystem::Of(*eng::Engine::Current()).SetLevel(level); }

// A share of 0.3 is applied as 0.5, and a value that is not finite as 1.
void ResolutionScaleController::OnQualityChange(const float& value) { eng::QualitySystem::Of(*eng::Engine::Current()).SetScreenScale(Clamp(value)); }

void RegisterQualityControllers() {
    RegisterQualityController<QualitySettingsController>();
    RegisterQualityController<ResolutionScaleController>();
    RegisterQualityController<CameraController>();
}

}  // namespace Tarvex::Analysis::Optimization
