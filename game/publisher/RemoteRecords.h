// Remote settings records the game reads through the publisher facade. The substitute serves
// them from its configuration (the key is the record's type name); a record that is absent
// there reads as its defaults.
#pragma once
#include "engine/core/Reflection.h"

struct BackflipConfig {
    ENG_RECORD(BackflipConfig)
    bool increaseInputArea = false;  // widen the flip controller's touch area
    static void Reflect(eng::TypeBuilder<BackflipConfig>& t) { t.Field("increaseInputArea", &BackflipConfig::increaseInputArea); }
};
