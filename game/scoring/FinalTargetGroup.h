// The parent of one variant of a level's final targets (pads, or boxes for one cohort). Its
// slow-motion volumes in front of the targets fire once: the first player body part to enter
// one slows time to 0.4 (with the physics step shortened alike, so the physics keeps 50 steps
// per real second) and sends the camera onto its orbit pivot while the body is still in the
// air. The camera's reward sequence switches the slow motion off again.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/QX_GAMELinks.h"
#include "game/player/ColliderHandler.h"

class CoinTriggerObject;

// The variant (Default pads or Boxes) is the base's `type`, which the level play manager
// reads to choose the group; scene files name it finalTargetGroupType.
class FinalTargetGroup : public FinalTargetGroupBase {
    ENG_COMPONENT(FinalTargetGroup, FinalTargetGroupBase)
public:
    eng::Handle<eng::GameObject> slowMotionTriggersParent;
    std::vector<eng::Handle<ColliderHandler>> slowMotionTriggersList;
    std::vector<eng::Handle<CoinTriggerObject>> coinTriggerObjectsList;  // coin pads among the targets
    bool coinTriggerObjectActivatedSlowMotion = false;
    bool slowMotionActive = false;
    float originalTimeScale = 0;
    float slowMotionTimeScale = 0.4f;
    bool triggeredPlayer = false;

    void ActivateSlowMotionSequence();
    void ToggleSlowMotion(bool on);
    void FocusSlowMotionCamera();
    void OnSlowMotionTriggerEntered(eng::Collider& other);

    void Awake() override;

    static void Reflect(eng::TypeBuilder<FinalTargetGroup>& t) {
        t.Field("finalTargetGroupType", static_cast<FinalTargetGroupType FinalTargetGroup::*>(&FinalTargetGroupBase::type))
            .Field("slowMotionTriggersParent", &FinalTargetGroup::slowMotionTriggersParent)
            .Field("slowMotionTimeScale", &FinalTargetGroup::slowMotionTimeScale)
            .Method("ActivateSlowMotionSequence", &FinalTargetGroup::ActivateSlowMotionSequence)
            .Method("FocusSlowMotionCamera", &FinalTargetGroup::FocusSlowMotionCamera);
    }
};
