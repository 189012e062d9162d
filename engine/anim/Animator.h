// Runs an AnimatorController on its object: one state plays at a time, its clip's tracks pose
// the object and its children, and its events call operations of the object's components.
// Game code switches states directly (Play, from a normalised time) or through parameters
// that the controller's transitions test. The animator advances after every frame's updates
// (LateUpdate), by scaled time, or by real time in UnscaledTime mode; speed multiplies both.
// Transitions switch at once (no blending) and at most one is taken per frame.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace eng {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

}  // namespace eng

ENG_ENUM(eng::AnimatorUpdateMode, {{"Normal", 0}, {"UnscaledTime", 1}})

namespace eng {

class Animator : public Component, private ClipEventSink {
    ENG_COMPONENT(Animator, Component)
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Replaces the controller and enters its default state.
    void SetController(AssetRef<AnimatorController> c);
    // Enters a state at a normalised time (0 start, 1 end) and poses the object there.
    void Play(std::string_view state, float normalizedTime = 0);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasState(std::string_view state) const;

    std::string_view GetCurrentStateName() const;
    bool IsInState(std::string_view state) const { return GetCurrentStateName() == state; }
    // Time in the current state over its clip's length; past 1 after a loop (2.5: half way
    // through the third pass).
    float GetNormalizedTime() const;
    // Binds the tracks again, after the animated hierarchy changed.
    void Rebind();

    void Awake() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controller).Field("speed", &Animator::speed).Field("updateMode", &Animator::updateMode);
    }

private:
    struct Param {
        const std::string* name;
        AnimParamType type;
        float value;
    };
    bool EnsureReady();
    void Enter(int state, float normalizedTime);
    bool Looping(int state) const;
    int FindState(std::string_view name) const;
    Param* FindParam(std::string_view name, bool warn);
    const Param* FindParam(std::string_view name) const;
    bool Holds(const AnimCondition& c) const;
    bool TryTransitions();
    bool OnClipEvent(const AnimEvent& event) override;

    const AnimatorController* bound = nullptr;
    std::vector<ClipPlayer> players;  // one per state
    std::vector<Param> params;
    std::vector<std::string> warned;  // unknown names reported once
    int current = -1;
    uint32_t entries = 0;  // counts state entries, so an event that switches state ends the advance
};

}  // namespace eng
