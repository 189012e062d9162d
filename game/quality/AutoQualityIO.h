// Where the settings of automatic quality come from: the publisher's remote record once the
// services are ready, else the settings asset of the platform, else the built-in defaults.
#pragma once
#include <functional>
#include <optional>

#include "engine/core/Application.h"
#include "game/quality/AutoQualityData.h"
#include "game/quality/AutoQualityScriptable.h"

namespace Tarvex::Analysis::Optimization {

class AutoQualityIO {
public:
    // Stores the callback and reads the settings; the callback runs once (at once when the
    // publisher services are already ready).
    static void ReadAutoQualityData(std::function<void(const AutoQualityData&)> onComplete);
    static AutoQualityScriptable ReadCurrentPlatformScriptable();
    // "<Platform>/AutoQualityScriptable" under data/quality; a missing asset gives the defaults,
    // a broken one is logged naming its file and field and gives the defaults too.
    static AutoQualityScriptable ReadAsScriptable(eng::Platform platform);
    static std::string AssetPath(eng::Platform platform);
};

}  // namespace Tarvex::Analysis::Optimization
