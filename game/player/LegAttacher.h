// One foot of the ragdoll. Standing, a foot is `kinematic`: it turns back to the rotation it
// had at creation over 0.3 s and then its rotation is locked, so the body stands on it as on
// a planted sole. `free` lets it swing with the ankle muscle again. `wait` is the older jump
// mode's "lock on the next clean touchdown".
//
// A landing plants the foot where it lies, often on its heel or toes. The poses are written for
// a flat sole, so while planted the ankle's target is shifted
// by the foot's tilt from its standing rotation: the leg above stands as it would over a flat
// foot instead of the whole body leaning with the sole.
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/ConfAngular.h"

enum class footState { free = 0, kinematic = 1, wait = 3 };
ENG_ENUM(footState, {{"free", 0}, {"kinematic", 1}, {"wait", 3}})

class LegAttacher : public eng::Component {
    ENG_COMPONENT(LegAttacher, eng::Component)
public:
    static constexpr float kReturnSeconds = 0.3f;

    eng::Vec3 defaultEulerRot{0, 0, 0};
    float minAngle = 0, maxAngle = 90, minAltAngle = 200, maxAltAngle = 360;
    footState currentState = footState::free;
    float angle = 0;  // degrees between world up and the foot's up
    bool isCollide = false;

    void SetState(footState st);
    void Plant();
    // Degrees the planted foot lies turned from its standing rotation about the ankle (0 unless planted).
    float PlantedTilt() const { return plantedTilt; }
    bool IsReturning() const { return returning; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& c) override;
    void OnCollisionExit(const eng::Collision& c) override;

    static void Reflect(eng::TypeBuilder<LegAttacher>& t) {
        t.Field("defaultEulerRot", &LegAttacher::defaultEulerRot)
            .Field("minAngle", &LegAttacher::minAngle)
            .Field("maxAngle", &LegAttacher::maxAngle)
            .Field("minAltAngle", &LegAttacher::minAltAngle)
            .Field("maxAltAngle", &LegAttacher::maxAltAngle)
            .Field("currentState", &LegAttacher::currentState);
    }

private:
    eng::Handle<eng::Rigidbody> rb;
    // The planar locks the foot has as part of the body; the foot lock adds to them.
    eng::RigidbodyConstraints bodyLocks = eng::RigidbodyConstraints::None;
    eng::Handle<ConfAngular> ankle;  // the foot's own driven joint
    float plantedTilt = 0;
    void SetAnkleOffset(float degrees);
    bool returning = false;
    float returnElapsed = 0;
    eng::Quat returnFrom{1, 0, 0, 0};
};
