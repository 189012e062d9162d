// A volume in a level that changes how the camera follows: when a player body part enters it,
// the camera takes the focus record of this trigger's kind. Entering again applies it again;
// a kind without a record changes nothing.
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/player/ColliderHandler.h"
#include "game/world/CameraChangeFocusSettings.h"

class CameraChangeFocusTrigger : public eng::Component {
    ENG_COMPONENT(CameraChangeFocusTrigger, eng::Component)
public:
    FocusType focusType = FocusType::Default;
    eng::Handle<ColliderHandler> colliderHandler;

    void Start() override;
    void OnEnteredTrigger(eng::Collider& other);

    static void Reflect(eng::TypeBuilder<CameraChangeFocusTrigger>& t) {
        t.Field("focusType", &CameraChangeFocusTrigger::focusType).Field("colliderHandler", &CameraChangeFocusTrigger::colliderHandler);
    }
};
