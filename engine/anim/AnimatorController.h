// The state machine an Animator runs, as a data asset (JSON): named states that each play a
// clip, a default state, parameters (trigger, bool, int, float) and transitions. A transition
// leaves its `from` state ("Any" for every state) for `to` when all its conditions hold and,
// with hasExitTime, once the state's normalised time has reached exitTime; a transition without
// conditions always waits for its exit time. Triggers stay set until a transition uses them.
//
//   {"defaultState": "Idle",
//    "parameters": [{"name": "Open", "type": "Trigger"}],
//    "states": [{"name": "Idle", "clip": "anim/ChestIdle.json", "loop": true},
//               {"name": "Open", "clip": "anim/ChestOpen.json"}],
//    "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]}]}
#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/core/Assets.h"

namespace eng {

enum class AnimParamType { Trigger, Bool, Int, Float };
// If / IfNot: a trigger is set or a bool is true (false); the others compare with threshold.
enum class AnimConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

}  // namespace eng

ENG_ENUM(eng::AnimParamType, {{"Trigger", 0}, {"Bool", 1}, {"Int", 2}, {"Float", 3}})
ENG_ENUM(eng::AnimConditionMode, {{"If", 0}, {"IfNot", 1}, {"Equals", 2}, {"NotEqual", 3}, {"Greater", 4}, {"Less", 5}})

namespace eng {

struct AnimParameter {
    ENG_RECORD(AnimParameter)
    std::string name;
    AnimParamType type = AnimParamType::Trigger;
    float defaultValue = 0;  // bools: non-zero is true
    static void Reflect(TypeBuilder<AnimParameter>& t) {
        t.Field("name", &AnimParameter::name).Field("type", &AnimParameter::type).Field("defaultValue", &AnimParameter::defaultValue);
    }
};

struct AnimCondition {
    ENG_RECORD(AnimCondition)
    std::string parameter;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;
    static void Reflect(TypeBuilder<AnimCondition>& t) {
        t.Field("parameter", &AnimCondition::parameter).Field("mode", &AnimCondition::mode).Field("threshold", &AnimCondition::threshold);
    }
};

struct AnimState {
    ENG_RECORD(AnimState)
    std::string name;
    AssetRef<AnimClip> clip;
    float speed = 1;
    bool loop = false;  // loops when this or the clip's own flag is set
    static void Reflect(TypeBuilder<AnimState>& t) {
        t.Field("name", &AnimState::name).Field("clip", &AnimState::clip).Field("speed", &AnimState::speed).Field("loop", &AnimState::loop);
    }
};

struct AnimTransition {
    ENG_RECORD(AnimTransition)
    std::string from;  // a state name, or "Any"
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the `from` state
    float offset = 0;    // normalised time the `to` state starts at
    bool canTransitionToSelf = false;  // for "Any" transitions
    static void Reflect(TypeBuilder<AnimTransition>& t) {
        t.Field("from", &AnimTransition::from)
            .Field("to", &AnimTransition::to)
            .Field("conditions", &AnimTransition::conditions)
            .Field("hasExitTime", &AnimTransition::hasExitTime)
            .Field("exitTime", &AnimTransition::exitTime)
            .Field("offset", &AnimTransition::offset)
            .Field("canTransitionToSelf", &AnimTransition::canTransitionToSelf);
    }
};

struct AnimatorController {
    ENG_RECORD(AnimatorController)
    std::string defaultState;  // empty: the first state
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    static void Reflect(TypeBuilder<AnimatorController>& t) {
        t.Field("defaultState", &AnimatorController::defaultState)
            .Field("parameters", &AnimatorController::parameters)
            .Field("states", &AnimatorController::states)
            .Field("transitions", &AnimatorController::transitions);
    }
};

}  // namespace eng
