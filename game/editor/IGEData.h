// The developer editor's settings asset: a switch that removes the editor altogether, the
// colour gradient of the bubble and the cohort buttons, and the chat channel code last used.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Tarvex::Analysis {

struct IGEData {
    ENG_RECORD(IGEData)
    bool forceUnActivation = false;
    std::vector<eng::Color> gradient;  // evenly spaced stops from 0 to 1
    std::string slackCode;

    // The gradient's colour at t (0..1); white when it has no stops.
    eng::Color Evaluate(float t) const;

    static void Reflect(eng::TypeBuilder<IGEData>& t) {
        t.Field("forceUnActivation", &IGEData::forceUnActivation).Field("gradient", &IGEData::gradient).Field("slackCode", &IGEData::slackCode);
    }
};

}  // namespace Tarvex::Analysis
