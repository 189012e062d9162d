#include "engine/physics/LeanHinge.h"

#include <algorithm>

namespace eng::phys {

void LeanHinge::SetLimits(bool on, btScalar low, btScalar high) {
    if (on) setLimit(low, high);
    else setLimit(1, -1);
    limitsOn = on;
}

LeanHinge::LockSet LeanHinge::Locks() const {
    return {m_rbA.getLinearFactor(), m_rbA.getAngularFactor(), m_rbB.getLinearFactor(), m_rbB.getAngularFactor()};
}

btTypedConstraint::btConstraintInfo2 LeanHinge::Scratch::Info(btScalar fps, btScalar erp, btScalar globalCfm, btScalar damping) {
    for (int i = 0; i < kMaxRows * 3; ++i) {
        lower[i] = -SIMD_INFINITY;
        upper[i] = SIMD_INFINITY;
        cfm[i] = globalCfm;
    }
    btConstraintInfo2 info{};
    info.fps = fps;
    info.erp = erp;
    info.m_J1linearAxis = j1l;
    info.m_J1angularAxis = j1a;
    info.m_J2linearAxis = j2l;
    info.m_J2angularAxis = j2a;
    info.rowskip = 3;
    info.m_constraintError = error;
    info.cfm = cfm;
    info.m_lowerLimit = lower;
    info.m_upperLimit = upper;
    info.m_damping = damping;
    return info;
}

void LeanHinge::getInfo1(btConstraintInfo1* info) {
    if (getLowerLimit() > getUpperLimit() && !getSolveLimit()) {
        // Bullet's count, without its limit test: with the limits off the test finds no limit
        // and would only measure the hinge angle, which the rows of a hinge with its limits off
        // never read (the motor's factor is one at any angle). Bullet's obsolete solver, which
        // would count no rows, is never chosen for these hinges.
        info->m_numConstraintRows = getEnableAngularMotor() ? 6 : 5;
        info->nub = 6 - info->m_numConstraintRows;
    } else {
        btHingeConstraint::getInfo1(info);
    }
    int full = info->m_numConstraintRows;
    if (full <= 0 || full > kMaxRows) {
        rows = 0;
        filtering = false;
        return;
    }
    if (full != knownRows || Locks() != knownLocks) {
        // Which rows act depends only on the Jacobian, not on the step; later steps reuse
        // what the last one found.
        Scratch sc;
        btConstraintInfo2 probe = sc.Info(50, 0.2f, 0, 0);
        btHingeConstraint::getInfo2(&probe);
        Classify(sc, full);
    }
    rows = full;
    std::copy(std::begin(known), std::end(known), std::begin(keep));
    int kept = static_cast<int>(std::count(keep, keep + rows, true));
    info->m_numConstraintRows = kept;
    info->nub = 6 - kept;
    filtering = kept < rows;
}

void LeanHinge::getInfo2(btConstraintInfo2* info) {
    if (!filtering) {
        btHingeConstraint::getInfo2(info);
        return;
    }
    // The rows written here are those of a free hinge at Bullet's default parameters: a limit
    // being hit, set parameters or a fixed frame take the full build.
    if (!limitsOn && !getSolveLimit() && getFlags() == 0 && getUseFrameOffset() && !getAngularOnly()) WriteDirect(info);
    else FilterFull(info);
}

// A row acts when some part of it survives the bodies' locks.
bool LeanHinge::Acts(const btVector3& j1l, const btVector3& j1a, const btVector3& j2l, const btVector3& j2a) const {
    const btVector3 la = m_rbA.getLinearFactor(), aa = m_rbA.getAngularFactor();
    const btVector3 lb = m_rbB.getLinearFactor(), ab = m_rbB.getAngularFactor();
    btScalar sum = 0;
    for (int k = 0; k < 3; ++k) {
        btScalar parts[4] = {j1l[k] * la[k], j1a[k] * aa[k], j2l[k] * lb[k], j2a[k] * ab[k]};
        for (btScalar p : parts) sum += p * p;
    }
    return sum > btScalar(1e-10);
}

bool LeanHinge::Acts(const Scratch& sc, int r) const {
    const int o = r * 3;
    return Acts(btVector3(sc.j1l[o], sc.j1l[o + 1], sc.j1l[o + 2]), btVector3(sc.j1a[o], sc.j1a[o + 1], sc.j1a[o + 2]),
                btVector3(sc.j2l[o], sc.j2l[o + 1], sc.j2l[o + 2]), btVector3(sc.j2a[o], sc.j2a[o + 1], sc.j2a[o + 2]));
}

void LeanHinge::Classify(const Scratch& sc, int full) {
    for (int r = 0; r < kMaxRows; ++r) known[r] = r >= full || Acts(sc, r);
    knownRows = full;
    knownLocks = Locks();
}

void LeanHinge::FilterFull(btConstraintInfo2* info) {
    Scratch sc;
    btConstraintInfo2 full = sc.Info(info->fps, info->erp, info->cfm[0], info->m_damping);
    full.m_numIterations = info->m_numIterations;
    btHingeConstraint::getInfo2(&full);
    const int s = info->rowskip;
    int out = 0;
    for (int r = 0; r < rows; ++r) {
        if (!keep[r]) continue;
        for (int k = 0; k < 3; ++k) {
            info->m_J1linearAxis[out * s + k] = sc.j1l[r * 3 + k];
            info->m_J1angularAxis[out * s + k] = sc.j1a[r * 3 + k];
            if (info->m_J2linearAxis) info->m_J2linearAxis[out * s + k] = sc.j2l[r * 3 + k];
            if (info->m_J2angularAxis) info->m_J2angularAxis[out * s + k] = sc.j2a[r * 3 + k];
        }
        info->m_constraintError[out * s] = sc.error[r * 3];
        info->cfm[out * s] = sc.cfm[r * 3];
        info->m_lowerLimit[out * s] = sc.lower[r * 3];
        info->m_upperLimit[out * s] = sc.upper[r * 3];
        ++out;
    }
    Classify(sc, rows);  // for the next step; locks may have changed
}

// Bullet's hinge rows (frame offset form) for a free hinge, the same operations in the same
// order: three point rows along p, q and the axis, two angular rows along p and q, and the
// motor row when powered. Only the errors of kept rows are worked out.
void LeanHinge::WriteDirect(btConstraintInfo2* info) {
    const btTransform& transA = m_rbA.getCenterOfMassTransform();
    const btTransform& transB = m_rbB.getCenterOfMassTransform();
    const btTransform trA = transA * getAFrame();
    const btTransform trB = transB * getBFrame();
    const btVector3 ofs = trB.getOrigin() - trA.getOrigin();
    const btScalar miA = m_rbA.getInvMass(), miB = m_rbB.getInvMass();
    const bool hasStaticBody = (miA < SIMD_EPSILON) || (miB < SIMD_EPSILON);
    const btScalar miS = miA + miB;
    btScalar factA = miS > btScalar(0.f) ? miB / miS : btScalar(0.5f);
    btScalar factB = btScalar(1.0f) - factA;
    const btVector3 ax1A = trA.getBasis().getColumn(2);
    const btVector3 ax1B = trB.getBasis().getColumn(2);
    btVector3 ax1 = ax1A * factA + ax1B * factB;
    if (ax1.length2() < SIMD_EPSILON) {
        factA = 0.f;
        factB = 1.f;
        ax1 = ax1A * factA + ax1B * factB;
    }
    ax1.normalize();
    btVector3 relB = trB.getOrigin() - transB.getOrigin();
    const btVector3 projB = ax1 * relB.dot(ax1);
    const btVector3 orthoB = relB - projB;
    btVector3 relA = trA.getOrigin() - transA.getOrigin();
    const btVector3 projA = ax1 * relA.dot(ax1);
    const btVector3 orthoA = relA - projA;
    const btVector3 totalDist = projA - projB;
    relA = orthoA + totalDist * factA;
    relB = orthoB - totalDist * factB;
    btVector3 p = orthoB * factA + orthoA * factB;
    const btScalar len2 = p.length2();
    if (len2 > SIMD_EPSILON) p /= btSqrt(len2);
    else p = trA.getBasis().getColumn(1);
    const btVector3 q = ax1.cross(p);

    const btVector3 zero(0, 0, 0);
    btVector3 axA = relA.cross(ax1), axB = relB.cross(ax1);
    if (hasStaticBody) {
        axB *= factB;
        axA *= factA;
    }
    const Row all[kMaxRows] = {{p, relA.cross(p), -p, -relB.cross(p)}, {q, relA.cross(q), -q, -relB.cross(q)},
                               {ax1, axA, -ax1, -axB},                 {zero, p, zero, -p},
                               {zero, q, zero, -q},                    {zero, ax1, zero, -ax1}};

    const btScalar k = info->fps * info->erp;
    const int s = info->rowskip;
    const btScalar globalCfm = info->cfm[0];
    int out = 0;
    for (int r = 0; r < rows; ++r) {
        if (!keep[r]) continue;
        const Row& row = all[r];
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[out * s + i] = row.j1l[i];
            info->m_J1angularAxis[out * s + i] = row.j1a[i];
            if (info->m_J2linearAxis) info->m_J2linearAxis[out * s + i] = row.j2l[i];
            if (info->m_J2angularAxis) info->m_J2angularAxis[out * s + i] = row.j2a[i];
        }
        btScalar error = 0, lower = -SIMD_INFINITY, upper = SIMD_INFINITY;
        switch (r) {
            case 0: error = k * p.dot(ofs); break;
            case 1: error = k * q.dot(ofs); break;
            case 2: error = k * ax1.dot(ofs); break;
            case 3: error = k * ax1A.cross(ax1B).dot(p); break;
            case 4: error = k * ax1A.cross(ax1B).dot(q); break;
            default: {
                // Free: Bullet's motor factor is 1 and the reference sign that of frame B.
                const btScalar sign = getUseReferenceFrameA() ? btScalar(-1) : btScalar(1);
                error = btScalar(0.0f);
                error += btScalar(1) * getMotorTargetVelocity() * sign;
                lower = -getMaxMotorImpulse();
                upper = getMaxMotorImpulse();
            }
        }
        info->m_constraintError[out * s] = error;
        info->cfm[out * s] = globalCfm;
        info->m_lowerLimit[out * s] = lower;
        info->m_upperLimit[out * s] = upper;
        ++out;
    }
    // For the next step, as the full build does.
    for (int r = 0; r < kMaxRows; ++r) known[r] = r >= rows || Acts(all[r].j1l, all[r].j1a, all[r].j2l, all[r].j2a);
    knownRows = rows;
    knownLocks = Locks();
}

}  // namespace eng::phys
