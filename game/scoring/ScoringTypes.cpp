/*
 * Hands each listed component type to the engine's registry in one call. The component headers are
 * included because the registering template is instantiated with each class.
 */
#include "game/scoring/ScoringTypes.h"

#include "game/scoring/Coin.h"
#include "game/scoring/ComboMessage.h"
#include "game/scoring/CurrencyIconEffector.h"
#include "game/scoring/FlipCoinUI.h"
#include "game/scoring/FlipComboHandler.h"
#include "game/scoring/FootFlame.h"

namespace game {
void RegisterScoringTypes() {
    eng::RegisterType<Coin>();
    eng::RegisterType<FlipCoinUI>();
    eng::RegisterType<CurrencyIconEffector>();
    eng::RegisterType<FlipComboHandler>();
    eng::RegisterType<ComboMessage>();
    eng::RegisterType<ComboMessageEditorUpdater>();
    eng::RegisterType<FootFlame>();
}
}  // namespace game
