// The small "+amount" label that follows a flip coin across the screen, 40 pixels to its right,
// and removes itself once the coin is gone.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/scoring/Coin.h"

class FlipCoinUI : public eng::Component {
    ENG_COMPONENT(FlipCoinUI, eng::Component)
public:
    eng::Handle<eng::Text> text;
    eng::Handle<Coin> coin;

    static constexpr float kOffsetPixels = 40;

    void Setup(Coin* coin);
    void LateUpdate() override;

    static void Reflect(eng::TypeBuilder<FlipCoinUI>& t) { t.Field("text", &FlipCoinUI::text).Field("coin", &FlipCoinUI::coin); }

private:
    void Place();
};
