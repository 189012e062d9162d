// The hinge HingeJoint builds on. Bullet's hinge always hands the solver its full set of rows.
// On bodies whose motion is locked to a plane (a ragdoll turning about one axis) most of them
// act only along locked directions: the solver would spend every pass on rows that cannot
// change a velocity. This hinge leaves those rows out, which makes the same chain nearly twice
// as cheap to solve and changes nothing else.
//
// While no limit is being hit, it writes the rows it keeps itself, with Bullet's arithmetic,
// instead of building all of them and filtering: the rows are the same to the bit.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>

namespace eng::phys {

class LeanHinge : public btHingeConstraint {
public:
    using btHingeConstraint::btHingeConstraint;

    // Limits in radians; off leaves the hinge free (how HingeJoint sets them).
    void SetLimits(bool on, btScalar low = 0, btScalar high = 0);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

    static constexpr int kMaxRows = 6;

private:
    // A private copy of the solver's row layout (three scalars per row) for the full set.
    struct Scratch {
        btScalar j1l[kMaxRows * 3]{}, j1a[kMaxRows * 3]{}, j2l[kMaxRows * 3]{}, j2a[kMaxRows * 3]{};
        btScalar error[kMaxRows * 3]{}, cfm[kMaxRows * 3]{}, lower[kMaxRows * 3], upper[kMaxRows * 3];
        btConstraintInfo2 Info(btScalar fps, btScalar erp, btScalar globalCfm, btScalar damping);
    };
    struct Row {
        btVector3 j1l, j1a, j2l, j2a;
    };
    void FilterFull(btConstraintInfo2* info);
    void WriteDirect(btConstraintInfo2* info);
    bool Acts(const btVector3& j1l, const btVector3& j1a, const btVector3& j2l, const btVector3& j2a) const;
    bool Acts(const Scratch& sc, int r) const;
    void Classify(const Scratch& sc, int full);
    using LockSet = std::array<btVector3, 4>;
    LockSet Locks() const;

    LockSet knownLocks{};
    bool limitsOn = false;
    int rows = 0;       // the full row count of this step
    int knownRows = 0;  // the full row count `known` was found for
    bool filtering = false;
    bool keep[kMaxRows]{};   // rows handed to the solver this step
    bool known[kMaxRows]{};  // rows that acted when last looked at
};

}  // namespace eng::phys
