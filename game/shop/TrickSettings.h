// The trick catalogue asset: the tricks in shop order (entry 0 owned from the start) and the
// Android price growth. Off Android the prices follow the skins' curve.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/shop/SharedRecord.h"
#include "game/shop/SkinData.h"

using TrickRef = std::shared_ptr<TrickData>;

struct TrickSettings {
    ENG_RECORD(TrickSettings)
    double priceRiseMultiplier = 10;
    std::vector<TrickRef> trickDatasList;

    void SetupPrices();
    TrickRef GetTrickData(const std::string& id) const;  // the last match, or none

    static void Reflect(eng::TypeBuilder<TrickSettings>& t) {
        t.Field("priceRiseMultiplier", &TrickSettings::priceRiseMultiplier).Field("trickDatasList", &TrickSettings::trickDatasList);
    }
};
