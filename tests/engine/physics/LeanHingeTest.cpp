// The lean hinge must hand the solver exactly the rows of Bullet's own hinge that act on the
// bodies' free directions, in their order and to the bit, whether it writes them itself (a free
// hinge) or filters the full set (a limit being hit).
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/LeanHinge.h"

namespace {

constexpr int kRows = 6, kSkip = 3;

// The solver's row buffers for up to six rows, as the solver lays them out for a constraint.
struct Rows {
    btScalar j1l[kRows * kSkip]{}, j1a[kRows * kSkip]{}, j2l[kRows * kSkip]{}, j2a[kRows * kSkip]{};
    btScalar error[kRows * kSkip]{}, cfm[kRows * kSkip]{}, lower[kRows * kSkip], upper[kRows * kSkip];
    btTypedConstraint::btConstraintInfo2 Info() {
        for (int i = 0; i < kRows * kSkip; ++i) {
            lower[i] = -SIMD_INFINITY;
            upper[i] = SIMD_INFINITY;
        }
        btTypedConstraint::btConstraintInfo2 info{};
        info.fps = 150;
        info.erp = 0.2f;
        info.m_J1linearAxis = j1l;
        info.m_J1angularAxis = j1a;
        info.m_J2linearAxis = j2l;
        info.m_J2angularAxis = j2a;
        info.rowskip = kSkip;
        info.m_constraintError = error;
        info.cfm = cfm;
        info.m_lowerLimit = lower;
        info.m_upperLimit = upper;
        info.m_damping = 1;
        info.m_numIterations = 30;
        return info;
    }
};

bool Same(const btScalar* a, const btScalar* b, int n) { return std::memcmp(a, b, sizeof(btScalar) * static_cast<size_t>(n)) == 0; }

struct HingeCase {
    const char* name;
    bool planar;     // both bodies locked to the YZ plane, turning about x
    bool toWorld;    // the second body is the world
    bool motor;
    bool limitHit;   // a limit the pose is outside of
};

class LeanHingeRows : public ::testing::TestWithParam<HingeCase> {};

TEST_P(LeanHingeRows, AreBulletsActingRows) {
    const HingeCase& hc = GetParam();
    btBoxShape shape(btVector3(0.05f, 0.15f, 0.05f));
    btVector3 inertia;
    shape.calculateLocalInertia(2, inertia);
    btRigidBody a(2, nullptr, &shape, inertia), own(1.3f, nullptr, &shape, inertia * 0.65f);
    btRigidBody& b = hc.toWorld ? btTypedConstraint::getFixedBody() : own;
    for (btRigidBody* body : {&a, &own})
        if (hc.planar) {
            body->setLinearFactor(btVector3(0, 1, 1));
            body->setAngularFactor(btVector3(1, 0, 0));
        }
    // Frames whose z (Bullet's hinge axis) is the world x, as HingeJoint builds them.
    const btTransform frame(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0), btVector3(0, 0.15f, 0));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-1, 1);
    for (int trial = 0; trial < 50; ++trial) {
        btTransform ta(btQuaternion(btVector3(1, 0, 0), d(rng) * 3), btVector3(0, 1 + d(rng) * 0.1f, d(rng) * 0.1f));
        a.setWorldTransform(ta);
        // The second body a little off where the joint would hold it, turned by some angle.
        btTransform joint = ta * frame;
        btQuaternion turn(btVector3(1, 0, 0), d(rng) * (hc.limitHit ? 0.3f : 2.5f) + (hc.limitHit ? 1.2f : 0));
        btTransform tb(turn * ta.getRotation(), joint.getOrigin() + btVector3(0, d(rng), d(rng)) * 0.01f);
        tb.setOrigin(tb(-frame.getOrigin()));
        if (!hc.toWorld) own.setWorldTransform(tb);
        btTransform fb = hc.toWorld ? joint : tb.inverse() * joint;
        a.setAngularVelocity(btVector3(d(rng), 0, 0) * 4);

        eng::phys::LeanHinge lean(a, b, frame, fb, false);
        btHingeConstraint plain(a, b, frame, fb, false);
        if (hc.motor) {
            lean.enableAngularMotor(true, d(rng) * 10, 0.5f);
            plain.enableAngularMotor(true, lean.getMotorTargetVelocity(), 0.5f);
        }
        if (hc.limitHit) {
            lean.SetLimits(true, -0.5f, 0.5f);
            plain.setLimit(-0.5f, 0.5f);
        }
        // Two steps: the first finds the acting rows, the second reuses them.
        for (int step = 0; step < 2; ++step) {
            btTypedConstraint::btConstraintInfo1 fullCount, leanCount;
            plain.getInfo1(&fullCount);
            lean.getInfo1(&leanCount);
            Rows full, ours;
            btTypedConstraint::btConstraintInfo2 fi = full.Info(), oi = ours.Info();
            plain.getInfo2(&fi);
            lean.getInfo2(&oi);
            const btVector3 la = a.getLinearFactor(), aa = a.getAngularFactor(), lb = b.getLinearFactor(), ab = b.getAngularFactor();
            int out = 0;
            for (int r = 0; r < fullCount.m_numConstraintRows; ++r) {
                btScalar sum = 0;
                for (int k = 0; k < 3; ++k) {
                    const int i = r * kSkip + k;
                    btScalar parts[4] = {full.j1l[i] * la[k], full.j1a[i] * aa[k], full.j2l[i] * lb[k], full.j2a[i] * ab[k]};
                    for (btScalar p : parts) sum += p * p;
                }
                if (sum <= btScalar(1e-10)) continue;
                SCOPED_TRACE("trial " + std::to_string(trial) + " step " + std::to_string(step) + " row " + std::to_string(r));
                const int f = r * kSkip, o = out * kSkip;
                EXPECT_TRUE(Same(full.j1l + f, ours.j1l + o, 3) && Same(full.j1a + f, ours.j1a + o, 3) && Same(full.j2l + f, ours.j2l + o, 3) &&
                            Same(full.j2a + f, ours.j2a + o, 3));
                EXPECT_TRUE(Same(full.error + f, ours.error + o, 1)) << full.error[f] << " vs " << ours.error[o];
                EXPECT_TRUE(Same(full.lower + f, ours.lower + o, 1) && Same(full.upper + f, ours.upper + o, 1) && Same(full.cfm + f, ours.cfm + o, 1));
                ++out;
            }
            EXPECT_EQ(out, leanCount.m_numConstraintRows) << "trial " << trial;
            // Move on a little for the second step.
            a.setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), 0.05f) * a.getWorldTransform().getRotation(), a.getWorldTransform().getOrigin()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hinges, LeanHingeRows,
                         ::testing::Values(HingeCase{"PlanarMotor", true, false, true, false}, HingeCase{"PlanarLimp", true, false, false, false},
                                           HingeCase{"PlanarToWorld", true, true, true, false},
                                           HingeCase{"PlanarLimitHit", true, false, true, true},
                                           HingeCase{"Free", false, false, true, false}),
                         [](const ::testing::TestParamInfo<HingeCase>& i) { return i.param.name; });

}  // namespace
