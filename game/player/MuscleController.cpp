/*
 * Drives the ragdoll by handing pose angles to its joints and one spring and damper value to its
 * hinges. Awake collects the bodies and hinges under this object, and the loops over parts and
 * hinges work on those lists, so it has to run first. ApplyPose sets the springs, then stores the
 * pose and calls Readpos, which copies the angles and has impelment push them to the joints.
 * Freeze and Unfreeze are a pair linked by switchedToSpeculative.
 */
#include "game/player/MuscleController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

using eng::CollisionDetectionMode;

void MuscleController::Awake() {
    std::vector<eng::Rigidbody*> bodies;
    gameObject->GetComponentsInChildren<eng::Rigidbody>(bodies, true);
    body_parts.assign(bodies.begin(), bodies.end());
    std::vector<eng::HingeJoint*> hinges;
    gameObject->GetComponentsInChildren<eng::HingeJoint>(hinges, true);
    pawnJoints.assign(hinges.begin(), hinges.end());
    // Freeze adds each part at most once, so this capacity is enough and freezing needn't grow the
    // list.
    switchedToSpeculative.reserve(body_parts.size());
}

void MuscleController::Start() {
    // One body never touches itself: limbs pass through each other instead of catching.
    if (auto* physics = eng::PhysicsWorld::Current()) physics->IgnoreCollisionsWithin(*gameObject);
    if (poseData) Readpos();
    SetRBCollisionFastMode();
    SetBodyAngDrag(0);
}

// With no pose set, the angles already in the fields are applied again.
void MuscleController::Readpos() {
    if (const Humanoid_PoseData* p = poseData.Get()) {
        leftHipsRot = p->leftHips;
        rightHipsRot = p->rightHips;
        leftKneeRot = p->leftKnee;
        rightKneeRot = p->rightKnee;
        leftFootRot = p->leftFoot;
        rightFootRot = p->rightFoot;
        leftArmRot = p->leftArm;
        rightArmRot = p->rightArm;
        leftLowArmRot = p->leftLowArm;
        rightLowArmRot = p->rightLowArm;
        middleSpineRot = p->middleSpine;
        spineRot = p->spine;
        headRot = p->head;
    }
    impelment();
}

void MuscleController::impelment() {
    const std::pair<eng::Handle<ConfAngular>*, float> joints[] = {
        {&leftHips, leftHipsRot},     {&rightHips, rightHipsRot},     {&leftKnee, leftKneeRot},
        {&rightKnee, rightKneeRot},   {&leftFoot, leftFootRot},       {&rightFoot, rightFootRot},
        {&leftUpArm, leftArmRot},     {&rightUpArm, rightArmRot},     {&leftLowArm, leftLowArmRot},
        {&rightLowArm, rightLowArmRot}, {&middleSpine, middleSpineRot}, {&spine, spineRot},
    };
    // Writes the rotation only: the offset LegAttacher gives a planted foot is left alone through
    // a pose switch. Joints left unassigned are skipped.
    for (auto& [joint, rot] : joints)
        if (ConfAngular* c = joint->Get()) {
            c->rotation = rot;
            c->Apply();
        }
}

// Reaches every hinge Awake found, including any that no pose angle drives.
void MuscleController::SetMuscleStrength(float strength) {
    for (auto& h : pawnJoints)
        if (eng::HingeJoint* j = h.Get()) j->spring.spring = strength;
}

void MuscleController::SetMuscleSpeed(float speed) {
    for (auto& h : pawnJoints)
        if (eng::HingeJoint* j = h.Get()) j->spring.damper = speed;
}

void MuscleController::SetBodyAngDrag(float drag) {
    for (auto& h : body_parts)
        if (eng::Rigidbody* rb = h.Get()) rb->angularDrag = drag;
}

void MuscleController::SetBodyDrag(float drag) {
    for (auto& h : body_parts)
        if (eng::Rigidbody* rb = h.Get()) rb->drag = drag;
}

void MuscleController::SetRBCollisionFastMode() {
    for (auto& h : body_parts)
        if (eng::Rigidbody* rb = h.Get()) rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
}

void MuscleController::Freeze() {
    switchedToSpeculative.clear();
    for (auto& h : body_parts) {
        eng::Rigidbody* rb = h.Get();
        if (!rb) continue;
        if (rb->collisionDetectionMode == CollisionDetectionMode::ContinuousDynamic) {
            rb->collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
            switchedToSpeculative.push_back(h);
        }
        rb->isKinematic = true;
    }
    frozen = true;
}

void MuscleController::Unfreeze() {
    // A part whose mode was changed while frozen is no longer speculative and keeps its new mode.
    for (auto& h : switchedToSpeculative)
        if (eng::Rigidbody* rb = h.Get(); rb && rb->collisionDetectionMode == CollisionDetectionMode::ContinuousSpeculative)
            rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    switchedToSpeculative.clear();
    for (auto& h : body_parts)
        if (eng::Rigidbody* rb = h.Get()) rb->isKinematic = false;
    frozen = false;
}

// Lifts the feet's locks too, but LegAttacher keeps its own copy from Awake and puts them back at
// the next free state, Plant or finished return.
void MuscleController::SetBodyFree() {
    for (auto& h : body_parts)
        if (eng::Rigidbody* rb = h.Get()) rb->constraints = eng::RigidbodyConstraints::None;
}

void MuscleController::ApplyPose(const eng::AssetRef<Humanoid_PoseData>& pose, float strength) {
    SetMuscleStrength(strength);
    // A null pose still changes the strength, but leaves the dampers and the target angles as they
    // were.
    if (pose) SetMuscleSpeed(pose->muscleSpeed);
    poseData = pose;
    Readpos();
}

void MuscleController::ApplyPose(const eng::AssetRef<Humanoid_PoseData>& pose, float strength, float speed) {
    SetMuscleStrength(strength);
    SetMuscleSpeed(speed);
    poseData = pose;
    Readpos();
}
