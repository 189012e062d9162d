/*
 * Solves constraint rows on a compact copy of Bullet's solver data, for groups whose bodies stay
 * in the y-z plane. Pack checks that the group qualifies and copies velocity changes and rows into
 * flat arrays in solve order; Pass sweeps them, each solve seeing the velocities left by the one
 * before; Unpack writes the results back. They must run in that order, and Bullet's row pools must
 * not be resized between Pack and Unpack, because the rows' origins are kept as pointers.
 */
#include "engine/physics/PlanarRows.h"

#include <btBulletDynamicsCommon.h>

namespace eng::phys {

namespace {
constexpr int kStill = -1;            // a body that does not move
constexpr int kZeros = 0, kSink = 1;  // where such a body reads its velocity change and writes it

bool IsZero(const btVector3& v) { return v.x() == 0 && v.y() == 0 && v.z() == 0; }
bool IsLock(btScalar factor) { return factor == 0 || factor == 1; }
}  // namespace

// Moves along y and z and turns about x at most, with nothing yet along the locked directions.
// A free direction's factor may also be zero (a body that does not turn): the kernel then adds
// exact zeros along it, as it does along the locked ones.
bool PlanarRows::InPlane(const btSolverBody& b) {
    const btVector3& lf = b.m_linearFactor;
    const btVector3& af = b.m_angularFactor;
    // Factors must be exactly 0 or 1 because Add turns them into a choice between keeping a term
    // and zeroing it. Velocity changes along locked directions must be zero because a packed body
    // has no place for them, and their share of a row's projection would be lost.
    return lf.x() == 0 && IsLock(lf.y()) && IsLock(lf.z()) && IsLock(af.x()) && af.y() == 0 && af.z() == 0 && b.m_invMass.x() == 0 &&
           b.m_deltaLinearVelocity.x() == 0 && b.m_deltaAngularVelocity.y() == 0 && b.m_deltaAngularVelocity.z() == 0;
}

bool PlanarRows::Pack(const Pools& p, btTypedConstraint** constraints, int numConstraints) {
    // A cone twist changes the solver bodies directly in the middle of a pass, which the packed
    // copy would not see.
    for (int j = 0; j < numConstraints; ++j)
        if (constraints[j]->getConstraintType() == CONETWIST_CONSTRAINT_TYPE && constraints[j]->isEnabled()) return false;
    const int nb = p.bodies.size();
    packedBody.assign(static_cast<size_t>(nb), kStill);
    bodies.assign(2, Body{0, 0, 0});
    for (int i = 0; i < nb; ++i) {
        const btSolverBody& b = p.bodies[i];
        if (!b.m_originalBody) continue;
        // A kinematic body takes impulses through zero inverse mass and inertia: it adds exact zeros.
        const btRigidBody& rb = *b.m_originalBody;
        // A body shares the zero slot only if its velocity change is zero too; otherwise it must
        // pass InPlane and take a slot of its own.
        if (IsZero(b.m_invMass) && rb.getInvInertiaTensorWorld() == btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0) && IsZero(b.m_deltaLinearVelocity) &&
            IsZero(b.m_deltaAngularVelocity))
            continue;
        if (!InPlane(b)) return false;
        packedBody[static_cast<size_t>(i)] = static_cast<int>(bodies.size());
        bodies.push_back({b.m_deltaLinearVelocity.y(), b.m_deltaLinearVelocity.z(), b.m_deltaAngularVelocity.x()});
    }
    rows.clear();
    sources.clear();
    // Solve order is fixed here, so Pass can walk the array straight through. Another order would
    // give other results, since a row reads velocities that earlier rows changed.
    for (int j = 0; j < p.joints.size(); ++j) Add(p.joints[p.jointOrder[j]], p.bodies);
    firstContact = static_cast<int>(rows.size());
    // Maps a contact's index in Bullet's pool to its packed row. With 3 joint rows and contact
    // order {2, 0, 1}, contact 2 lands in row 3, contact 0 in row 4 and contact 1 in row 5, so
    // this holds {4, 5, 3}.
    contactAt.assign(static_cast<size_t>(p.contacts.size()), -1);
    for (int j = 0; j < p.contacts.size(); ++j) {
        contactAt[static_cast<size_t>(p.contactOrder[j])] = static_cast<int>(rows.size());
        Add(p.contacts[p.contactOrder[j]], p.bodies);
    }
    firstFriction = static_cast<int>(rows.size());
    for (int j = 0; j < p.frictions.size(); ++j) Add(p.frictions[p.frictionOrder[j]], p.bodies);
    firstRolling = static_cast<int>(rows.size());
    for (int j = 0; j < p.rolling.size(); ++j) Add(p.rolling[j], p.bodies);
    for (int i = firstFriction; i < static_cast<int>(rows.size()); ++i) {
        Row& r = rows[static_cast<size_t>(i)];
        const int from = sources[static_cast<size_t>(i)]->m_frictionIndex;
        r.limitFrom = from >= 0 && from < static_cast<int>(contactAt.size()) ? contactAt[static_cast<size_t>(from)] : -1;
        // Pass uses limitFrom as an index without checking it. Bullet's pools are still unchanged
        // here, so the general pass can take over.
        if (r.limitFrom < 0) return false;
    }
    return true;
}

void PlanarRows::Add(btSolverConstraint& c, const btAlignedObjectArray<btSolverBody>& pool) {
    Row r{};
    r.rhs = c.m_rhs;
    r.cfm = c.m_cfm;
    r.jacInv = c.m_jacDiagABInv;
    // Kept in double so that the product in Solve rounds as it does in the general kernel.
    r.toImpulse = 1. / c.m_jacDiagABInv;
    r.lower = c.m_lowerLimit;
    r.upper = c.m_upperLimit;
    r.applied = c.m_appliedImpulse;
    r.iterations = c.m_overrideNumSolverIterations;
    r.friction = c.m_friction;
    r.limitFrom = -1;
    const int ids[2] = {c.m_solverBodyIdA, c.m_solverBodyIdB};
    const btVector3* normal[2] = {&c.m_contactNormal1, &c.m_contactNormal2};
    const btVector3* cross[2] = {&c.m_relpos1CrossNormal, &c.m_relpos2CrossNormal};
    const btVector3* angular[2] = {&c.m_angularComponentA, &c.m_angularComponentB};
    for (int s = 0; s < 2; ++s) {
        const int at = packedBody[static_cast<size_t>(ids[s])];
        // Two separate slots keep slot 0 at zero whatever a row writes, and spare Solve a branch
        // for still bodies.
        r.read[s] = at == kStill ? kZeros : at;
        r.write[s] = at == kStill ? kSink : at;
        r.ny[s] = normal[s]->y();
        r.nz[s] = normal[s]->z();
        r.rx[s] = cross[s]->x();
        if (at == kStill) continue;
        // The kernel scales the direction by the inverse mass first, then by the impulse (the
        // factors of the free directions are ones).
        const btSolverBody& body = pool[ids[s]];
        r.ky[s] = body.m_linearFactor.y() != 0 ? normal[s]->y() * body.m_invMass.y() : 0.0f;
        r.kz[s] = body.m_linearFactor.z() != 0 ? normal[s]->z() * body.m_invMass.z() : 0.0f;
        // The angular component already includes the inverse inertia, so it takes no mass factor
        // as the linear terms do.
        r.ax[s] = body.m_angularFactor.x() != 0 ? angular[s]->x() : 0.0f;
    }
    rows.push_back(r);
    sources.push_back(&c);
}

namespace {
// The general kernel's row solve on the packed copy.
template <bool kUpper>
inline __attribute__((always_inline)) float Solve(PlanarRows::Row& c, PlanarRows::Body* bodies) {
    const float applied = c.applied;
    float delta = c.rhs - applied * c.cfm;
    const PlanarRows::Body& ra = bodies[c.read[0]];
    const PlanarRows::Body& rb = bodies[c.read[1]];
    const float va = (c.ny[0] * ra.vy + c.nz[0] * ra.vz) + c.rx[0] * ra.wx;
    const float vb = (c.ny[1] * rb.vy + c.nz[1] * rb.vz) + c.rx[1] * rb.wx;
    delta -= va * c.jacInv;
    delta -= vb * c.jacInv;
    // Only the change that fits reaches the bodies: with applied 3, delta -5 and lower 0, the row
    // stores 0 and the velocities get -3.
    delta = ClampRow<kUpper>(c.applied, delta, c.lower, c.upper);
    PlanarRows::Body& wa = bodies[c.write[0]];
    wa.vy += c.ky[0] * delta;
    wa.vz += c.kz[0] * delta;
    wa.wx += c.ax[0] * delta;
    PlanarRows::Body& wb = bodies[c.write[1]];
    wb.vy += c.ky[1] * delta;
    wb.vz += c.kz[1] * delta;
    wb.wx += c.ax[1] * delta;
    return static_cast<float>(delta * c.toImpulse);
}
}  // namespace

btScalar PlanarRows::Pass(int iteration, int contactIterations) {
    btScalar residual = 0;
    auto track = [&residual](btScalar r) { residual = btMax(residual, r * r); };
    Row* row = rows.data();
    Body* body = bodies.data();
    for (int i = 0; i < firstContact; ++i)
        if (iteration < row[i].iterations) track(Solve<true>(row[i], body));
    if (iteration >= contactIterations) return residual;
    // Contacts run before friction so that the friction bounds below come from this pass's
    // impulses.
    for (int i = firstContact; i < firstFriction; ++i) track(Solve<false>(row[i], body));
    for (int i = firstFriction; i < firstRolling; ++i) {
        Row& c = row[i];
        const float total = row[c.limitFrom].applied;
        // Without a contact impulse the friction row is skipped and keeps its earlier impulse and
        // bounds. With friction 0.5 and total 4 the bounds become -2 and 2.
        if (total > 0.0f) {
            c.lower = -(c.friction * total);
            c.upper = c.friction * total;
            track(Solve<true>(c, body));
        }
    }
    const int end = static_cast<int>(rows.size());
    for (int i = firstRolling; i < end; ++i) {
        Row& c = row[i];
        const float total = row[c.limitFrom].applied;
        if (total > 0.0f) {
            float magnitude = c.friction * total;
            // The bound stops at the coefficient itself: with friction 0.2, a total of 0.5 gives
            // 0.1, while a total of 3 gives 0.6 and is cut to 0.2.
            if (magnitude > c.friction) magnitude = c.friction;
            c.lower = -magnitude;
            c.upper = magnitude;
            track(Solve<true>(c, body));
        }
    }
    return residual;
}

void PlanarRows::Unpack(const Pools& p) {
    // These three fields are all that the passes change in a row.
    for (size_t i = 0; i < rows.size(); ++i) {
        btSolverConstraint& c = *sources[i];
        c.m_appliedImpulse = rows[i].applied;
        c.m_lowerLimit = rows[i].lower;
        c.m_upperLimit = rows[i].upper;
    }
    for (int i = 0; i < p.bodies.size(); ++i) {
        const int at = packedBody[static_cast<size_t>(i)];
        if (at == kStill) continue;
        btSolverBody& b = p.bodies[i];
        const Body& packed = bodies[static_cast<size_t>(at)];
        // The other components keep the zeros that InPlane found in them.
        b.m_deltaLinearVelocity.setY(packed.vy);
        b.m_deltaLinearVelocity.setZ(packed.vz);
        b.m_deltaAngularVelocity.setX(packed.wx);
    }
}

}  // namespace eng::phys
