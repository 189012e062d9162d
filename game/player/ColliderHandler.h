// A relay on an object with colliders: it forwards the object's contacts, triggers and pointer
// events to whichever callbacks the owning component set (none set: nothing happens). Level
// devices and the controllers use it to hear what touches a child collider. Stay events can be
// thinned out with a cooldown so a resting body reaches the callback about once per cooldown.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

class ColliderHandler : public eng::Component {
    ENG_COMPONENT(ColliderHandler, eng::Component)
public:
    std::function<void(eng::Collider&)> onTriggerEnterFunction, onTriggerStayFunction, onTriggerExitFunction;
    std::function<void(const eng::Collision&)> onCollisionEnterFunction, onCollisionStayFunction, onCollisionExitFunction;
    std::function<void()> onMouseDownFunction, onMouseDragFunction, onMouseEnterFunction, onMouseExitFunction,
        onMouseOverFunction, onMouseUpFunction, onMouseUpAsButtonFunction;
    float triggerStayDetectionCooldown = -1;    // seconds; below 0: every stay event
    float collisionStayDetectionCooldown = -1;
    bool isDetectingTriggerStay = true;
    bool isDetectingCollisionStay = true;
    std::vector<eng::Handle<eng::Collider>> colliders;

    void ToggleColliders(bool on);
    void ResetColliders();

    // Delayed calls of the stay cooldown.
    void StopTriggerStayDetection() { isDetectingTriggerStay = false; }
    void StartTriggerStayDetection() { isDetectingTriggerStay = true; }
    void StopCollisionStayDetection() { isDetectingCollisionStay = false; }
    void StartCollisionStayDetection() { isDetectingCollisionStay = true; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& c) override;
    void OnCollisionStay(const eng::Collision& c) override;
    void OnCollisionExit(const eng::Collision& c) override;
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnPointerClick(const eng::PointerEventData& e) override;
    void OnPointerEnter(const eng::PointerEventData& e) override;
    void OnPointerExit(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;

    static void Reflect(eng::TypeBuilder<ColliderHandler>& t) {
        t.Field("triggerStayDetectionCooldown", &ColliderHandler::triggerStayDetectionCooldown)
            .Field("collisionStayDetectionCooldown", &ColliderHandler::collisionStayDetectionCooldown)
            .Field("isDetectingTriggerStay", &ColliderHandler::isDetectingTriggerStay)
            .Field("isDetectingCollisionStay", &ColliderHandler::isDetectingCollisionStay)
            .Method("ResetColliders", &ColliderHandler::ResetColliders)
            .Method("StopTriggerStayDetection", &ColliderHandler::StopTriggerStayDetection)
            .Method("StartTriggerStayDetection", &ColliderHandler::StartTriggerStayDetection)
            .Method("StopCollisionStayDetection", &ColliderHandler::StopCollisionStayDetection)
            .Method("StartCollisionStayDetection", &ColliderHandler::StartCollisionStayDetection);
    }

private:
    bool pointerOver = false;
};
