/*
 * Hands each engine event on to its std::function if one is set. The stay handlers add a gate: an
 * event passes while the flag is true, then two delayed calls by name shut the gate and reopen it
 * after the cooldown. Hovering is tracked by the enter and exit events, and Update repeats the
 * mouse-over callback every frame in between.
 */
#include "game/player/ColliderHandler.h"

#include "engine/core/GameObject.h"

void ColliderHandler::Awake() {
    // The raw pointers serve only the query; the member keeps handles, which are resolved again at
    // each toggle so an empty one is skipped.
    std::vector<eng::Collider*> found;
    gameObject->GetComponents<eng::Collider>(found);
    colliders.assign(found.begin(), found.end());
}

void ColliderHandler::ToggleColliders(bool on) {
    for (auto& h : colliders)
        if (eng::Collider* c = h.Get()) c->SetEnabled(on);
}

void ColliderHandler::ResetColliders() {
    // Leaves every listed collider enabled, even one that was disabled before the call.
    ToggleColliders(false);
    ToggleColliders(true);
}

void ColliderHandler::Update() {
    if (pointerOver && onMouseOverFunction) onMouseOverFunction();
}

void ColliderHandler::OnTriggerEnter(eng::Collider& other) {
    if (onTriggerEnterFunction) onTriggerEnterFunction(other);
}

void ColliderHandler::OnTriggerStay(eng::Collider& other) {
    if (!isDetectingTriggerStay) return;
    if (onTriggerStayFunction) onTriggerStayFunction(other);
    // With a cooldown of 0.5 the gate reopens half a second later. At 0 both calls have the same
    // delay, so the stop must run before the start or the gate stays shut.
    if (triggerStayDetectionCooldown >= 0) {
        Invoke("StopTriggerStayDetection", 0);
        Invoke("StartTriggerStayDetection", triggerStayDetectionCooldown);
    }
}

void ColliderHandler::OnTriggerExit(eng::Collider& other) {
    if (onTriggerExitFunction) onTriggerExitFunction(other);
}

void ColliderHandler::OnCollisionEnter(const eng::Collision& c) {
    if (onCollisionEnterFunction) onCollisionEnterFunction(c);
}

void ColliderHandler::OnCollisionStay(const eng::Collision& c) {
    if (!isDetectingCollisionStay) return;
    if (onCollisionStayFunction) onCollisionStayFunction(c);
    if (collisionStayDetectionCooldown >= 0) {
        Invoke("StopCollisionStayDetection", 0);
        Invoke("StartCollisionStayDetection", collisionStayDetectionCooldown);
    }
}

void ColliderHandler::OnCollisionExit(const eng::Collision& c) {
    if (onCollisionExitFunction) onCollisionExitFunction(c);
}

void ColliderHandler::OnPointerDown(const eng::PointerEventData&) {
    if (onMouseDownFunction) onMouseDownFunction();
}

void ColliderHandler::OnPointerUp(const eng::PointerEventData&) {
    if (onMouseUpFunction) onMouseUpFunction();
}

void ColliderHandler::OnPointerClick(const eng::PointerEventData&) {
    if (onMouseUpAsButtonFunction) onMouseUpAsButtonFunction();
}

void ColliderHandler::OnPointerEnter(const eng::PointerEventData&) {
    pointerOver = true;
    if (onMouseEnterFunction) onMouseEnterFunction();
}

void ColliderHandler::OnPointerExit(const eng::PointerEventData&) {
    pointerOver = false;
    if (onMouseExitFunction) onMouseExitFunction();
}

void ColliderHandler::OnDrag(const eng::PointerEventData&) {
    if (onMouseDragFunction) onMouseDragFunction();
}
