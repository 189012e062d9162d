/*
 * Forwards a component's requests to the world of its game object, which keeps the routines and
 * timed calls. The component is passed along when they are started, so they can be cancelled per
 * component. gameObject must be set before these are used; only IsActiveAndEnabled() tests for it.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject->transform; }

// The flag changes before the world is told, so its handler sees the new state; setting the same
// value again tells it nothing.
void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    gameObject->GetWorld().OnEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const { return enabled && gameObject && gameObject->ActiveInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) { return gameObject->GetWorld().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { gameObject->GetWorld().StopRoutine(id); }
void Component::StopAllRoutines() { gameObject->GetWorld().StopRoutinesOf(this); }

namespace {
// Resolving the name at scheduling time reports a misspelt method at once, not when the delay runs
// out.
const MethodInfo* FindOrWarn(const Component* c, std::string_view method) {
    const MethodInfo* m = c->GetTypeInfo().FindMethod(method);
    if (!m) Log::Error("no operation '" + std::string(method) + "' on " + c->GetTypeInfo().name + " to invoke");
    return m;
}
}  // namespace

void Component::Invoke(std::string_view method, double delay) {
    if (auto* m = FindOrWarn(this, method)) gameObject->GetWorld().AddInvoke(this, m, delay, 0, false);
}
void Component::InvokeRealtime(std::string_view method, double delay) {
    if (auto* m = FindOrWarn(this, method)) gameObject->GetWorld().AddInvoke(this, m, delay, 0, true);
}
void Component::InvokeRepeating(std::string_view method, double delay, double rate) {
    if (auto* m = FindOrWarn(this, method)) gameObject->GetWorld().AddInvoke(this, m, delay, rate, false);
}
void Component::CancelInvoke(std::string_view method) { gameObject->GetWorld().CancelInvokes(this, method); }
bool Component::IsInvoking(std::string_view method) const { return gameObject->GetWorld().HasInvoke(this, method); }

// Runs the method now; unlike with Invoke(), an unknown name is not logged, only reported by
// returning false.
bool Component::CallMethod(std::string_view method) {
    const MethodInfo* m = GetTypeInfo().FindMethod(method);
    if (!m) return false;
    gameObject->GetWorld().Guard(this, m->name.c_str(), [&] { m->call(this); });
    return true;
}

}  // namespace eng
