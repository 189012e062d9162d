// A joint ties the Rigidbody on its object to `connectedBody` (or to the world when none is
// set). `anchor` and `axis` are in the object's local space. The joint's rest pose is the pose
// of the two bodies when the joint first comes to life: angles read 0 there. Jointed bodies do
// not collide with each other unless `enableCollision` is set. `solverIterations` above zero
// lets this joint get more solver passes than the world's default, which keeps stiff muscles
// from drifting without making every contact more expensive.
#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace eng {

namespace phys {
struct JointState;
}

class Joint : public Component {
    ENG_COMPONENT(Joint, Component)
public:
    Handle<Rigidbody> connectedBody;
    Vec3 anchor{0, 0, 0};
    Vec3 axis{1, 0, 0};
    bool enableCollision = false;
    int solverIterations = 0;

    Joint();
    ~Joint() override;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Joint>& t) {
        t.Field("connectedBody", &Joint::connectedBody)
            .Field("anchor", &Joint::anchor)
            .Field("axis", &Joint::axis)
            .Field("enableCollision", &Joint::enableCollision)
            .Field("solverIterations", &Joint::solverIterations);
    }

    // Builds the Bullet constraint between a (this body) and b (null: the world); the frames
    // are in each body's centre-of-mass frame, the joint axis being their X axis.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                const btTransform& frameB) = 0;
    // Called before every step while the constraint exists.
    virtual void BeforeStep(float dt) = 0;
    // Above zero: after each step, an anchor separation larger than this (metres) is closed by
    // moving the two bodies, see HingeJoint.
    virtual float ProjectionDistance() const { return 0; }

    btTypedConstraint* Constraint() const;
    phys::JointState& State() const { return *state; }

private:
    std::unique_ptr<phys::JointState> state;
};

}  // namespace eng
