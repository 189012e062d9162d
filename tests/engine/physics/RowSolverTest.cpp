// Our row kernels must solve exactly as Bullet's scalar ones: the same impulse, the same clamp,
// the same velocity changes, to the bit, or the game's motion (and its traces) would change.
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/RowSolver.h"

namespace {

// Compares bytes rather than using ==, so 0 and -0 count as different and two NaNs with the same
// bits count as equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Covers all four stored floats, so the unused fourth lane has to match as well as x, y and z.
bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, sizeof a.m_floats) == 0; }

btVector3 RandomVector(std::mt19937& rng, float scale) {
    std::uniform_real_distribution<float> d(-scale, scale);
    return btVector3(d(rng), d(rng), d(rng));
}

struct RowCase {
    const char* name;
    bool planar;        // the bodies' factors lock them to a plane
    bool staticB;       // the second body is the world
    float lower, upper;  // the row's impulse limits
};

class RowKernel : public ::testing::TestWithParam<RowCase> {};

// Each trial makes two random bodies and one random row, then lets both kernels solve copies of
// them. The seed is fixed, so a failing trial number can be reproduced.
TEST_P(RowKernel, SolvesAsTheScalarKernel) {
    const RowCase& rc = GetParam();
    btSequentialImpulseConstraintSolver solver;
    // These getters return Bullet's scalar kernels whatever kernels the solver itself would pick
    // for this processor.
    btSingleConstraintRowSolver scalarGeneric = solver.getScalarConstraintRowSolverGeneric();
    btSingleConstraintRowSolver scalarLower = solver.getScalarConstraintRowSolverLowerLimit();
    btDefaultMotionState motion;
    btBoxShape box(btVector3(0.1f, 0.1f, 0.1f));
    // Serves only as a non-null m_originalBody: Bullet's solver body ignores impulses when that
    // pointer is null, which is how the world is represented below.
    btRigidBody owner(1, &motion, &box);
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        btSolverBody a{}, b{};
        for (btSolverBody* s : {&a, &b}) {
            s->m_deltaLinearVelocity = RandomVector(rng, 3);
            s->m_deltaAngularVelocity = RandomVector(rng, 5);
            s->m_linearFactor = rc.planar ? btVector3(0, 1, 1) : btVector3(1, 1, 1);
            s->m_angularFactor = rc.planar ? btVector3(1, 0, 0) : btVector3(1, 1, 1);
            // The factor also zeroes the inverse mass on a locked axis, so a planar body gets no
            // linear response along x.
            s->m_invMass = s->m_linearFactor * std::uniform_real_distribution<float>(0.05f, 2)(rng);
            s->m_originalBody = &owner;
        }
        if (rc.staticB) {
            b.m_invMass.setZero();
            b.m_originalBody = nullptr;
        }
        btSolverConstraint c{};
        c.m_contactNormal1 = RandomVector(rng, 1);
        c.m_contactNormal2 = -c.m_contactNormal1;
        c.m_relpos1CrossNormal = RandomVector(rng, 0.3f);
        c.m_relpos2CrossNormal = RandomVector(rng, 0.3f);
        c.m_angularComponentA = RandomVector(rng, 2) * a.m_angularFactor;
        c.m_angularComponentB = RandomVector(rng, 2) * b.m_angularFactor;
        c.m_jacDiagABInv = std::uniform_real_distribution<float>(0.01f, 3)(rng);
        c.m_rhs = std::uniform_real_distribution<float>(-4, 4)(rng);
        // Trials 0, 3, 6 and so on have softness, which takes appliedImpulse * cfm off the new
        // impulse; the others leave that term at zero.
        c.m_cfm = trial % 3 ? 0 : 1e-3f;
        // The starting impulse may already lie outside the limits, so the clamp has to pull it
        // back: from 2 with an upper limit of 0.5, the change is at most -1.5.
        c.m_appliedImpulse = std::uniform_real_distribution<float>(-2, 2)(rng);
        c.m_lowerLimit = rc.lower;
        c.m_upperLimit = rc.upper;
        for (bool contact : {false, true}) {
            // A kernel writes to both bodies and to the row, so each one gets its own copies, and
            // the contact pass starts from the same state as the joint pass.
            btSolverBody oa = a, ob = b, ra = a, rb = b;
            btSolverConstraint oc = c, rcn = c;
            float ours = contact ? eng::phys::SolveRowLowerLimit(oa, ob, oc) : eng::phys::SolveRowGeneric(oa, ob, oc);
            float ref = contact ? scalarLower(ra, rb, rcn) : scalarGeneric(ra, rb, rcn);
            SCOPED_TRACE(std::string(contact ? "contact" : "joint") + " trial " + std::to_string(trial));
            EXPECT_TRUE(SameBits(ours, ref)) << ours << " vs " << ref;
            // The accumulated impulse is what the next pass clamps against, so a difference here
            // would spread to later passes.
            EXPECT_TRUE(SameBits(float(oc.m_appliedImpulse), float(rcn.m_appliedImpulse)));
            EXPECT_TRUE(SameBits(oa.m_deltaLinearVelocity, ra.m_deltaLinearVelocity));
            EXPECT_TRUE(SameBits(oa.m_deltaAngularVelocity, ra.m_deltaAngularVelocity));
            EXPECT_TRUE(SameBits(ob.m_deltaLinearVelocity, rb.m_deltaLinearVelocity));
            EXPECT_TRUE(SameBits(ob.m_deltaAngularVelocity, rb.m_deltaAngularVelocity));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RowKernel,
                         ::testing::Values(RowCase{"Free", false, false, -SIMD_INFINITY, SIMD_INFINITY},
                                           RowCase{"PlanarClamped", true, false, -0.5f, 0.5f},
                                           RowCase{"AgainstTheWorld", false, true, 0, SIMD_INFINITY},
                                           RowCase{"TightMotor", true, false, -0.05f, 0.05f}),
                         [](const ::testing::TestParamInfo<RowCase>& i) { return i.param.name; });

// The same scene in two bare Bullet worlds, one solved by Bullet's solver and one by ours: a
// plane-locked chain of parts on motorised, limited hinges falling onto a floor (joints, contacts,
// friction), with or without a free box tumbling down beside it (with it, the solve cannot pack
// its rows to the plane). Every pose must match to the bit.
struct ChainRun {
    // One entry per body per step, in the order the bodies were made: 600 for the chain alone, 750
    // with the free box.
    std::vector<btTransform> poses;
    int packedSolves = 0;
};
ChainRun FallingChain(bool ours, int iterations, bool freeBox) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver bullet;
    eng::phys::RowSolver row;
    // The solvers are declared before the world, so whichever one it uses outlives it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, ours ? &row : &bullet, &config);
    world.getSolverInfo().m_numIterations = iterations;
    btBoxShape floorShape(btVector3(5, 0.5f, 5)), partShape(btVector3(0.05f, 0.15f, 0.05f)), boxShape(btVector3(0.2f, 0.2f, 0.2f));
    btRigidBody floor(0, nullptr, &floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&floor);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;
    auto body = [&](btCollisionShape& shape, float mass, const btTransform& at) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        auto b = std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia);
        b->setWorldTransform(at);
        // A sleeping body would drop out of the solve, and later steps would then compare nothing.
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    };
    for (int i = 0; i < 4; ++i) {
        float f = static_cast<float>(i);
        btRigidBody* b = body(partShape, 1 + f, btTransform(btQuaternion(btVector3(1, 0, 0), 0.3f * f), btVector3(0, 1.2f + 0.3f * f, 0.05f * f)));
        // Leaves movement in y and z and rotation about x, the plane the packed solve depends on.
        b->setLinearFactor(btVector3(0, 1, 1));
        b->setAngularFactor(btVector3(1, 0, 0));
        if (i == 0) continue;
        // body() has already appended the new part, so its parent is the last but one.
        btRigidBody* parent = bodies[bodies.size() - 2].get();
        // A Bullet hinge turns about its frame's z axis; the quarter turn about y lays that along
        // x, the one axis the parts may rotate about. The pivot is the part's lower end.
        btTransform frame(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(0, -0.15f, 0));
        // Expresses the same world frame in the parent's space, so the joint starts without error
        // although the parts are tilted differently.
        btTransform inParent = parent->getWorldTransform().inverse() * b->getWorldTransform() * frame;
        auto h = std::make_unique<btHingeConstraint>(*b, *parent, frame, inParent);
        // The target speeds are -1, 1 and 3 for parts 1, 2 and 3, so the motors work against each
        // other.
        h->enableAngularMotor(true, 2 * f - 3, 0.4f);
        if (i == 2) h->setLimit(-0.5f, 0.5f);
        if (i == 3) h->setOverrideNumSolverIterations(iterations + 15);  // passes beyond the world's: joints only
        world.addConstraint(h.get(), true);
        hinges.push_back(std::move(h));
    }
    if (freeBox) {
        btRigidBody* box = body(boxShape, 3, btTransform(btQuaternion(btVector3(1, 1, 0).normalized(), 0.7f), btVector3(0.8f, 1.5f, 0)));
        box->setAngularVelocity(btVector3(2, 0, 5));
        box->setFriction(0.8f);
    }
    ChainRun run;
    for (int step = 0; step < 150; ++step) {
        // With zero substeps allowed, Bullet takes exactly one step of the given length, with no
        // interpolation; 150 of them make 1.5 seconds.
        world.stepSimulation(0.01f, 0, 0.01f);
        for (auto& b : bodies) run.poses.push_back(b->getWorldTransform());
    }
    // Hinges and bodies are declared after the world and so are destroyed before it; they must be
    // taken out first, and the hinges go before the bodies they join.
    for (auto& h : hinges) world.removeConstraint(h.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&floor);
    run.packedSolves = row.PackedSolves();
    return run;
}

TEST(RowSolverWorld, SolvesAsBulletsSolver) {
    for (bool freeBox : {true, false})
    for (int iterations : {10, 30}) {
        SCOPED_TRACE(freeBox ? "with a free body" : "all in the plane");
        ChainRun run = FallingChain(true, iterations, freeBox);
        const std::vector<btTransform>& ours = run.poses;
        const std::vector<btTransform> bullet = FallingChain(false, iterations, freeBox).poses;
        // Only a group wholly in the plane is packed.
        if (freeBox) EXPECT_EQ(run.packedSolves, 0);
        else EXPECT_GT(run.packedSolves, 0);
        ASSERT_EQ(ours.size(), bullet.size());
        bool same = true;
        // Stops at the first difference, so a drift gives one failure rather than one for each
        // later pose.
        for (size_t i = 0; i < ours.size() && same; ++i)
            same = SameBits(ours[i].getOrigin(), bullet[i].getOrigin()) && SameBits(ours[i].getBasis()[0], bullet[i].getBasis()[0]) &&
                   SameBits(ours[i].getBasis()[1], bullet[i].getBasis()[1]) && SameBits(ours[i].getBasis()[2], bullet[i].getBasis()[2]);
        EXPECT_TRUE(same) << iterations << " passes: the solve drifted from Bullet's";
        // Guards against two runs that agree because nothing moved. The last body is the free box,
        // which starts at y = 1.5, or else the chain's top part, which starts at 2.1.
        EXPECT_LT(ours.back().getOrigin().y(), freeBox ? 0.25f : 1.0f) << "the last body came down to the floor";
    }
}

}  // namespace
