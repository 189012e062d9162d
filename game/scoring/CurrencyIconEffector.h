// A currency icon beside an amount text: it slides left by effectOffset pixels for every
// character of the text, so a growing amount never runs into it.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class CurrencyIconEffector : public eng::Component {
    ENG_COMPONENT(CurrencyIconEffector, eng::Component)
public:
    eng::Handle<eng::Text> moneyText;
    eng::Vec2 startPos{0, 0};  // anchored position with an empty text
    float effectOffset = 0;    // pixels per character

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();

    static void Reflect(eng::TypeBuilder<CurrencyIconEffector>& t) {
        t.Field("moneyText", &CurrencyIconEffector::moneyText)
            .Field("startPos", &CurrencyIconEffector::startPos)
            .Field("effectOffset", &CurrencyIconEffector::effectOffset);
    }
};
