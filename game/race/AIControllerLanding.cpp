// The racer takes a foot landing as the player's controller takes one in the held tuck: the
// feet plant on squared soles, the tuck settles into the landing crouch with drag on every part
// so the landing's speed dies in the body instead of pitching it on over its feet, and the jump
// out of that crouch pushes harder, since the folded, firm legs have no soft crouch to spring
// from. The racer's pose stays `pull` throughout: it still jumps on from the tuck when its wait
// runs out, only the tuck's shape and the feet are the landing's.
#include "engine/core/GameObject.h"
#include "game/race/AIController.h"

void AIController::LandOnFeet() {
    if (bDisableControl || currentState != PawnState::pull) return;
    if (LegsManager* legs = legsManager.Get()) {
        legs->PlantFeet();
        feetPlanted = true;
    }
    if (landingCrouch) {
        ApplyPose(landingCrouch, landingCrouch->muscleStrength);
        inLandingCrouch = true;
    }
    SetLandingSettle(true);
    if (eng::Trace& trace = Engine().trace; trace.Active())
        trace.Emit("racer_landed", {{"z", bodyMain ? bodyMain->transform().GetPosition().z : 0.0f}});
}

// Drag on every part from a foot landing until the next pose switch.
void AIController::SetLandingSettle(bool on) {
    if (on == settling) return;
    settling = on;
    if (MuscleController* m = muscleController.Get()) m->SetBodyDrag(on ? landingDrag : 0);
}

float AIController::TakeLandingPush() {
    const float factor = inLandingCrouch ? landingPushMultiplier : 1;
    inLandingCrouch = false;
    return factor;
}

// Feet a landing planted push the jump off where the body leans and let go once neither the
// watched foot nor the floor just below it is touched any more.
void AIController::ReleasePlantedFeet() {
    if (!feetPlanted || !isInAir || reachedEnd) return;
    FootLanderDetector* foot = leg.Get();
    if (foot && (foot->bCollide || foot->bHitFloor)) return;
    feetPlanted = false;
    if (LegsManager* legs = legsManager.Get()) legs->DisableConstraint();
}
