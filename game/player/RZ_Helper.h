// The upright helper on the ragdoll's torso (the pelvis, ancestor of every body part). Near
// the floor it ends the rotation assist and, while the screen is held (or always, with
// bEnableHelper), turns the whole body toward its correction direction with a torque that
// grows with the tilt. The flip controller reads the body's up vector and bodyParts from it.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

class RZ_Helper : public eng::Component {
    ENG_COMPONENT(RZ_Helper, eng::Component)
public:
    eng::Vec3 correctionAngleDir{0, 1, 0};
    int mask = 0;
    float rayDistance = 1.2f;
    bool bHitFloor = false;
    float force = 1;
    eng::Vec3 torqueVec{-1, 0, 0};
    eng::ForceMode forceType = eng::ForceMode::Acceleration;
    eng::Handle<eng::Rigidbody> rb;
    float angle = 0;  // signed degrees between correctionAngleDir and the torso's up
    eng::Vec3 cross{0}, rot{0};
    float velocityHelper = 0.5f;  // squared speed under which the help text shows
    float angleToRelease = 5;
    bool bShowHelpText = false;
    eng::Handle<eng::GameObject> helpText, releaseToJumpText;
    std::vector<eng::Handle<eng::Rigidbody>> bodyParts;
    bool bEnableHelper = false;

    eng::Vec3 Up() const { return transform().Up(); }
    // Hides both help texts for good (the finish, a death): a text left on would stay shown.
    void HideHelpTexts();

    void Awake() override;
    void FixedUpdate() override;

    static void Reflect(eng::TypeBuilder<RZ_Helper>& t) {
        t.Field("correctionAngleDir", &RZ_Helper::correctionAngleDir)
            .Field("mask", &RZ_Helper::mask)
            .Field("rayDistance", &RZ_Helper::rayDistance)
            .Field("force", &RZ_Helper::force)
            .Field("torqueVec", &RZ_Helper::torqueVec)
            .Field("forceType", &RZ_Helper::forceType)
            .Field("rb", &RZ_Helper::rb)
            .Field("velocityHelper", &RZ_Helper::velocityHelper)
            .Field("angleToRelease", &RZ_Helper::angleToRelease)
            .Field("bShowHelpText", &RZ_Helper::bShowHelpText)
            .Field("helpText", &RZ_Helper::helpText)
            .Field("releaseToJumpText", &RZ_Helper::releaseToJumpText)
            .Field("bEnableHelper", &RZ_Helper::bEnableHelper);
    }

private:
    void ShowText(const eng::Handle<eng::GameObject>& text, bool on) const;
    void ApplyCorrection(const eng::Vec3& torque);
};
