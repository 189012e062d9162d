/*
 * Skips a null pad and one with updateRewardText or updateRewardTextSize off, so those switches
 * hold here too.
 */
#include "game/scoring/FinalTargetTextUpdater.h"

#include "game/scoring/FinalTarget.h"

void FinalTargetTextUpdater::Reflect(eng::TypeBuilder<FinalTargetTextUpdater>& t) {
    t.Field("finalTarget", &FinalTargetTextUpdater::finalTarget);
}

void FinalTargetTextUpdater::Update() {
    if (FinalTarget* pad = finalTarget.Get(); pad && pad->UpdatesTextAndTextSize()) pad->UpdateRewardTextSize();
}
