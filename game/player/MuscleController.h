// The ragdoll's muscle system, on the ragdoll's root. Every driven hinge carries a servo
// spring; a pose record sets their target angles, and the controllers set the springs' force
// (strength) and damper (speed) per pose, so the body bends toward the pose while physics
// keeps it free. Also switches the whole body kinematic (Freeze) for scripted moments.
//
//   muscles.SetMuscleStrength(pose.muscleStrength); muscles.SetMuscleSpeed(pose.muscleSpeed);
//   muscles.poseData = pose; muscles.Readpos();
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/ConfAngular.h"
#include "game/player/Humanoid_PoseData.h"

class MuscleController : public eng::Component {
    ENG_COMPONENT(MuscleController, eng::Component)
public:
    static constexpr float defaultMuscleStrength = 1000.0f;

    eng::AssetRef<Humanoid_PoseData> poseData;
    eng::Handle<ConfAngular> leftHips, rightHips, leftKnee, rightKnee, leftFoot, rightFoot;
    eng::Handle<ConfAngular> leftUpArm, rightUpArm, leftLowArm, rightLowArm, middleSpine, spine;
    float leftHipsRot = 0, rightHipsRot = 0, leftKneeRot = 0, rightKneeRot = 0, leftFootRot = 0, rightFootRot = 0;
    float leftArmRot = 0, rightArmRot = 0, leftLowArmRot = 0, rightLowArmRot = 0, middleSpineRot = 0, spineRot = 0;
    float headRot = 0;
    std::vector<eng::Handle<eng::Rigidbody>> body_parts;
    std::vector<eng::Handle<eng::HingeJoint>> pawnJoints;
    bool frozen = false;

    void Readpos();
    void impelment();
    void SetMuscleStrength(float strength);
    void SetMuscleSpeed(float speed);
    void SetBodyAngDrag(float drag);
    void SetBodyDrag(float drag);  // linear drag of every part
    void SetRBCollisionFastMode();
    void Freeze();
    void Unfreeze();
    void SetBodyFree();
    // The usual pose switch: strength, speed, pose, Readpos.
    void ApplyPose(const eng::AssetRef<Humanoid_PoseData>& pose, float strength);
    // The same switch with a damping of the caller's instead of the pose's.
    void ApplyPose(const eng::AssetRef<Humanoid_PoseData>& pose, float strength, float speed);

    void Awake() override;
    void Start() override;

    static void Reflect(eng::TypeBuilder<MuscleController>& t) {
        t.Field("poseData", &MuscleController::poseData)
            .Field("leftHips", &MuscleController::leftHips)
            .Field("rightHips", &MuscleController::rightHips)
            .Field("leftKnee", &MuscleController::leftKnee)
            .Field("rightKnee", &MuscleController::rightKnee)
            .Field("leftFoot", &MuscleController::leftFoot)
            .Field("rightFoot", &MuscleController::rightFoot)
            .Field("leftUpArm", &MuscleController::leftUpArm)
            .Field("rightUpArm", &MuscleController::rightUpArm)
            .Field("leftLowArm", &MuscleController::leftLowArm)
            .Field("rightLowArm", &MuscleController::rightLowArm)
            .Field("middleSpine", &MuscleController::middleSpine)
            .Field("spine", &MuscleController::spine)
            .Field("frozen", &MuscleController::frozen)
            .Method("Readpos", &MuscleController::Readpos)
            .Method("impelment", &MuscleController::impelment)
            .Method("Freeze", &MuscleController::Freeze)
            .Method("Unfreeze", &MuscleController::Unfreeze)
            .Method("SetBodyFree", &MuscleController::SetBodyFree)
            .Method("SetRBCollisionFastMode", &MuscleController::SetRBCollisionFastMode);
    }

private:
    // Parts Freeze moved from continuous-dynamic to speculative detection, so Unfreeze gives
    // continuous-dynamic back to those and no others.
    std::vector<eng::Handle<eng::Rigidbody>> switchedToSpeculative;
};
