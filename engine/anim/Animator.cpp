/*
 * Runs a state machine over animation clips, with one ClipPlayer per controller state, matched by
 * index. LateUpdate advances the current state's clip, which may fire events, and then takes at
 * most one transition. EnsureReady builds the players and parameters whenever the controller
 * differs from the bound one. State changes go through Enter, whose `entries` counter lets code
 * that has called event handlers notice that the state was entered anew meanwhile.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr std::string_view kAnyState = "Any";
}

void Animator::Awake() { EnsureReady(); }

void Animator::SetController(AssetRef<AnimatorController> c) {
    controller = std::move(c);
    // Forces a full rebuild even when the same controller is set again, so parameters return to
    // their defaults.
    bound = nullptr;
    EnsureReady();
}

// Returns false without a controller, and does nothing more when it is already bound. `bound` is
// set early because FindState below reads it.
bool Animator::EnsureReady() {
    const AnimatorController* ctrl = controller.Get();
    if (!ctrl) return false;
    if (bound == ctrl) return true;
    bound = ctrl;
    params.clear();
    // Each parameter points at its name inside the controller instead of copying it. Triggers
    // start unset whatever their default says.
    for (const AnimParameter& p : ctrl->parameters) params.push_back({&p.name, p.type, p.type == AnimParamType::Trigger ? 0 : p.defaultValue});
    players.assign(ctrl->states.size(), ClipPlayer{});
    for (size_t i = 0; i < ctrl->states.size(); ++i) players[i].Bind(*gameObject, ctrl->states[i].clip.Get());
    current = -1;
    int start = ctrl->defaultState.empty() ? 0 : FindState(ctrl->defaultState);
    if (start < 0) {
        Log::Warning("animator on '" + gameObject->Path() + "': no default state '" + ctrl->defaultState + "'");
        start = 0;
    }
    // A controller without states leaves `current` at -1, which LateUpdate and the getters check
    // for.
    if (!ctrl->states.empty()) Enter(start, 0);
    return true;
}

void Animator::Rebind() {
    bound = nullptr;
    int state = current;
    float t = GetNormalizedTime();
    if (EnsureReady() && state >= 0) Enter(state, t);
}

int Animator::FindState(std::string_view name) const {
    if (!bound) return -1;
    for (size_t i = 0; i < bound->states.size(); ++i)
        if (bound->states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view state) const { return FindState(state) >= 0; }

bool Animator::Looping(int state) const {
    const AnimState& s = bound->states[static_cast<size_t>(state)];
    return s.loop || (s.clip && s.clip->loop);
}

// Expects a valid state index. The normalized time is a fraction of the clip: 0.25 of a 2 s clip
// starts at 0.5 s. Entering the current state again restarts it and still counts as an entry.
void Animator::Enter(int state, float normalizedTime) {
    current = state;
    ++entries;
    ClipPlayer& p = players[static_cast<size_t>(state)];
    p.Start(static_cast<double>(normalizedTime) * p.Length());
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureReady()) return;
    int s = FindState(state);
    if (s < 0) {
        Log::Warning("animator on '" + gameObject->Path() + "': no state '" + std::string(state) + "'");
        return;
    }
    Enter(s, normalizedTime);
}

std::string_view Animator::GetCurrentStateName() const {
    if (!bound || current < 0) return {};
    return bound->states[static_cast<size_t>(current)].name;
}

float Animator::GetNormalizedTime() const {
    if (!bound || current < 0) return 0;
    const ClipPlayer& p = players[static_cast<size_t>(current)];
    // A state with no length counts as finished, so an exit time of up to 1 is met at once.
    return p.Length() > 0 ? static_cast<float>(p.Time() / p.Length()) : 1.0f;
}

// Binds first, so setters work before Awake has run. Each unknown name is warned about once per
// animator, as a setter may be called every frame.
Animator::Param* Animator::FindParam(std::string_view name, bool warn) {
    EnsureReady();
    for (Param& p : params)
        if (*p.name == name) return &p;
    if (warn && std::find(warned.begin(), warned.end(), name) == warned.end()) {
        warned.emplace_back(name);
        Log::Warning("animator on '" + gameObject->Path() + "': no parameter '" + std::string(name) + "'");
    }
    return nullptr;
}

// Neither binds nor warns, so the getters read false or 0 until the controller is bound.
const Animator::Param* Animator::FindParam(std::string_view name) const {
    for (const Param& p : params)
        if (*p.name == name) return &p;
    return nullptr;
}

// The trigger stays set until a transition that names it in a condition is taken, or until it is
// reset.
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, true)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, true)) p->value = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, true)) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, true)) p->value = static_cast<float>(value);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, true)) p->value = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->value != 0;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? p->value : 0;
}

bool Animator::Holds(const AnimCondition& c) const {
    const Param* p = FindParam(c.parameter);
    // An unknown parameter fails the condition in every mode, IfNot included.
    if (!p) return false;
    const bool integer = p->type == AnimParamType::Int;
    // Integer parameters compare against a rounded threshold: Greater than 1.6 becomes greater
    // than 2, so 3 is the first value to pass.
    const float v = p->value, t = integer ? std::round(c.threshold) : c.threshold;
    switch (c.mode) {
        case AnimConditionMode::If: return v != 0;
        case AnimConditionMode::IfNot: return v == 0;
        case AnimConditionMode::Equals: return v == t;
        case AnimConditionMode::NotEqual: return v != t;
        case AnimConditionMode::Greater: return v > t;
        case AnimConditionMode::Less: return v < t;
    }
    return false;
}

bool Animator::TryTransitions() {
    // "Any" transitions go first, then the current state's, each in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimTransition& tr : bound->transitions) {
            const bool any = tr.from == kAnyState;
            if (any != (pass == 0)) continue;
            if (!any && tr.from != GetCurrentStateName()) continue;
            const int to = FindState(tr.to);
            // Only "Any" transitions need canTransitionToSelf to re-enter the current state; one
            // that names the state as its source may always do so.
            if (to < 0 || (any && to == current && !tr.canTransitionToSelf)) continue;
            // Without conditions the exit time applies even if hasExitTime is off, or the
            // transition would fire whatever its exitTime says. With exitTime 0.9, a 2 s clip must
            // reach 1.8 s.
            const bool exitTime = tr.hasExitTime || tr.conditions.empty();
            if (exitTime && GetNormalizedTime() < tr.exitTime) continue;
            bool all = true;
            for (const AnimCondition& c : tr.conditions) all = all && Holds(c);
            if (!all) continue;
            // Triggers are used up only once the whole transition holds, so a rejected one leaves
            // them set for a later transition or frame.
            for (const AnimCondition& c : tr.conditions)
                if (Param* p = FindParam(c.parameter, false); p && p->type == AnimParamType::Trigger) p->value = 0;
            Enter(to, tr.offset);
            return true;
        }
    }
    return false;
}

bool Animator::OnClipEvent(const AnimEvent& event) {
    const uint32_t before = entries;
    SendClipEvent(*gameObject, event);
    // False tells the player not to carry on, because the handler entered a state or asked for
    // this component's destruction.
    return entries == before && !IsDestroyRequested();
}

void Animator::LateUpdate() {
    if (!EnsureReady() || current < 0) return;
    const Time& time = gameObject->GetWorld().GetEngine().time;
    const double dt = updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    const int state = current;
    const uint32_t before = entries;
    // The two speeds multiply: an animator speed of 2 and a state speed of 0.5 play at the normal
    // rate.
    players[static_cast<size_t>(state)].Advance(dt * speed * bound->states[static_cast<size_t>(state)].speed, Looping(state), this);
    // If an event already entered a state, transitions wait for the next update, so that one is
    // not left before it has advanced.
    if (entries == before && !IsDestroyRequested()) TryTransitions();
}

}  // namespace eng
