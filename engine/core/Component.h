// A component is a piece of behaviour on a scene object. The engine calls its hooks in a fixed
// order: Awake at creation (or at first activation when created on an inactive object), OnEnable
// and OnDisable as it becomes active and enabled or stops being so, Start once just before its
// first Update, Update every frame, LateUpdate after every frame's updates, FixedUpdate every
// physics step, the contact and pointer hooks as events arrive, and OnDestroy when it is
// destroyed (children's components before their parent's).
#pragma once
#include <string_view>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct PointerEventData;

class Component : public Object {
public:
    using Super = void;
    static constexpr const char* kTypeName = "Component";
    virtual const TypeInfo& GetTypeInfo() const { return TypeOf<Component>(); }

    ~Component() override;

    GameObject* gameObject = nullptr;  // the owner, valid for the component's whole life
    Transform& transform() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Routines run once per frame after Update, until done, stopped, or the owner is destroyed
    // or deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls a reflected operation of this component by name after a delay in scaled seconds
    // (unscaled with InvokeRealtime); repeating calls repeat every `repeatRate` seconds.
    void Invoke(std::string_view method, double delay);
    void InvokeRealtime(std::string_view method, double delay);
    void InvokeRepeating(std::string_view method, double delay, double repeatRate);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;
    // Calls a reflected operation at once; false when the type has none of that name.
    bool CallMethod(std::string_view method);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionStay(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}

    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}

private:
    friend class World;
    bool enabled = true;
    bool awoken = false;
    bool enabledState = false;  // OnEnable called and not yet matched by OnDisable
    bool started = false;
    bool startQueued = false;
};

// Whether T carries its own description (ENG_COMPONENT). For those, what a component is reads
// off its chain of descriptions, a walk of a few pointers, where dynamic_cast compares type
// names at every step; lookups over a whole scene each frame spent most of the game's time so.
template <class T>
inline constexpr bool kDescribedComponent =
    std::is_base_of_v<Component, T> && std::is_same_v<decltype(&T::GetTypeInfo), const TypeInfo& (T::*)() const>;

// dynamic_cast<T*>(c), through the descriptions where T has one.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (kDescribedComponent<T>) return c && c->GetTypeInfo().Derives(TypeOf<T>()) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace eng
