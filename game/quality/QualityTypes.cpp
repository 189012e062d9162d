/*
 * Makes the quality components and records known to the engine's type registry, and the
 * controllers known to their own factory table.
 */
#include "game/quality/QualityTypes.h"

#include "game/quality/AutoQualityData.h"
#include "game/quality/AutoQualityScriptable.h"
#include "game/quality/BannerOptimizer.h"
#include "game/quality/DebugQuality.h"
#include "game/quality/FrameRateQualityController.h"
#include "game/quality/OptimizationToggler.h"
#include "game/quality/PropsManager.h"
#include "game/quality/QualityControllers.h"

namespace game {

void RegisterQualityTypes() {
    using namespace Tarvex::Analysis::Optimization;
    eng::RegisterType<AutoQualityData>();
    eng::RegisterType<AutoQualityScriptable>();
    eng::RegisterType<FrameRateQualityController>();
    eng::RegisterType<BannerOptimizer>();
    eng::RegisterType<OptimizationToggler>();
    eng::RegisterType<PropsManager>();
    eng::RegisterType<DebugQuality>();
    // Controllers are created by name through QualityController::Create, which returns nullptr for
    // a kind that was not registered.
    RegisterQualityControllers();
}

}  // namespace game
