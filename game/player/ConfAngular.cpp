/*
 * The hinge is looked up once, in Awake; without one, Apply writes nothing.
 */
#include "game/player/ConfAngular.h"

#include "engine/core/GameObject.h"

void ConfAngular::Awake() { hinge = gameObject->GetComponent<eng::HingeJoint>(); }

void ConfAngular::Update() { Apply(); }

void ConfAngular::Apply() {
    if (eng::HingeJoint* h = hinge.Get()) h->spring.targetPosition = rotation + offset;
}
