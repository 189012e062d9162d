// A stored body pose: the target angle of every driven joint (degrees, as the joint's hinge
// reads its angle), the muscle strength and damping that hold it, the spin cap the rotation
// assist respects while this is the push pose, and the upright helper's lean. Poses are data
// assets (assets/data/poses/*.json) shared by every user of the asset.
#pragma once
#include "engine/core/Reflection.h"

struct Humanoid_PoseData {
    ENG_RECORD(Humanoid_PoseData)
    float leftHips = 0, rightHips = 0, rightKnee = 0, leftKnee = 0;
    float middleSpine = 0, spine = 0;
    float leftArm = 0, rightArm = 0, leftLowArm = 0, rightLowArm = 0;
    float leftFoot = 0, rightFoot = 0, head = 0;
    float maxRotationSpeed = -12;  // rad/s, signed: backflips spin negative about +X
    float muscleStrength = 1000;
    float muscleSpeed = 1;
    float correctionAngleDirection = 0;

    static void Reflect(eng::TypeBuilder<Humanoid_PoseData>& t) {
        t.Field("leftHips", &Humanoid_PoseData::leftHips)
            .Field("rightHips", &Humanoid_PoseData::rightHips)
            .Field("rightKnee", &Humanoid_PoseData::rightKnee)
            .Field("leftKnee", &Humanoid_PoseData::leftKnee)
            .Field("middleSpine", &Humanoid_PoseData::middleSpine)
            .Field("spine", &Humanoid_PoseData::spine)
            .Field("leftArm", &Humanoid_PoseData::leftArm)
            .Field("rightArm", &Humanoid_PoseData::rightArm)
            .Field("leftLowArm", &Humanoid_PoseData::leftLowArm)
            .Field("rightLowArm", &Humanoid_PoseData::rightLowArm)
            .Field("leftFoot", &Humanoid_PoseData::leftFoot)
            .Field("rightFoot", &Humanoid_PoseData::rightFoot)
            .Field("head", &Humanoid_PoseData::head)
            .Field("maxRotationSpeed", &Humanoid_PoseData::maxRotationSpeed)
            .Field("muscleStrength", &Humanoid_PoseData::muscleStrength)
            .Field("muscleSpeed", &Humanoid_PoseData::muscleSpeed)
            .Field("correctionAngleDirection", &Humanoid_PoseData::correctionAngleDirection);
    }
};
