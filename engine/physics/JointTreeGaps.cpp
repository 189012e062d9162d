// Closing the hinges' gaps after the bodies moved: the joint tree's rows rebuilt at the poses
// now (the anchors apart, the axes crossed) and solved for the smallest mass-weighted move that
// closes them, a few Newton passes.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/JointTree.h"

namespace eng::phys {

namespace {
constexpr double kClosed = 1e-4;  // metres (or radians) of gap left as closed
constexpr double kShortestShare = 0.2;  // of a Newton move, tried before giving up on a step

double Component(const btVector3& linear, const btVector3& angular, int axis) { return axis < 3 ? linear[axis] : angular[axis - 3]; }
}  // namespace

// A hinge's rows at the bodies' poses now, for closing its gap: its anchors along the world
// axes, its axes along two directions across them; each with its error. Returns the largest
// error. Their compliance waits for the bodies' masses (HingeCompliance): a pass that finds the
// gaps closed needs none.
double JointTree::HingeRows(Joint& j) {
    const auto* hinge = static_cast<const btHingeConstraint*>(j.constraint);
    const btRigidBody& ra = hinge->getRigidBodyA();
    const btRigidBody& rb = hinge->getRigidBodyB();
    const btTransform& ta = ra.getCenterOfMassTransform();
    const btTransform& tb = rb.getCenterOfMassTransform();
    // Of each frame in the world only its origin and its z axis are read: those, as the whole
    // product of the transforms gives them.
    const btVector3 originA = ta(hinge->getAFrame().getOrigin()), originB = tb(hinge->getBFrame().getOrigin());
    const btMatrix3x3& frameA = hinge->getAFrame().getBasis();
    const btMatrix3x3& frameB = hinge->getBFrame().getBasis();
    const btVector3 axis(frameA.tdotz(ta.getBasis()[0]), frameA.tdotz(ta.getBasis()[1]), frameA.tdotz(ta.getBasis()[2]));
    const btVector3 axisB(frameB.tdotz(tb.getBasis()[0]), frameB.tdotz(tb.getBasis()[1]), frameB.tdotz(tb.getBasis()[2]));
    const btVector3 gap = originB - originA;
    const btVector3 leverA = originA - ra.getCenterOfMassPosition(), leverB = originB - rb.getCenterOfMassPosition();
    const btVector3 crossed = axis.cross(axisB);
    btVector3 across[2];
    btPlaneSpace1(axis, across[0], across[1]);
    const Body* a = j.a >= 0 ? &slots[static_cast<size_t>(j.a)] : nullptr;
    const Body* b = j.b >= 0 ? &slots[static_cast<size_t>(j.b)] : nullptr;
    const btVector3 zero(0, 0, 0);
    double worst = 0;
    j.rows = 0;
    for (int r = 0; r < 5; ++r) {
        btVector3 linear = zero, angularA, angularB;
        double error;
        if (r < 3) {
            linear[r] = 1;
            angularA = leverA.cross(linear);
            angularB = leverB.cross(linear);
            error = gap[r];
        } else {
            angularA = angularB = across[r - 3];
            error = across[r - 3].dot(crossed);
        }
        const int k = j.rows;
        double norm = 0;
        for (int side = 0; side < 2; ++side) {
            const Body* body = side ? b : a;
            if (!body) continue;
            double* jac = side ? j.jb : j.ja;
            const double sign = side ? -1 : 1;
            for (int q = 0; q < body->dim; ++q) {
                const double v = sign * Component(linear, side ? angularB : angularA, body->axis[q]);
                jac[k * body->dim + q] = v;
                norm += v * v;
            }
        }
        if (!(norm > 1e-12)) continue;  // along locked directions only
        j.error[k] = error;
        j.kind[k] = r;
        j.capped[k] = false;
        j.held[k] = 0;
        worst = std::max(worst, std::fabs(error));
        ++j.rows;
    }
    j.heldRows = 0;
    nodes[static_cast<size_t>(j.node)].dim = j.rows;
    return worst;
}

// A whisper of compliance on each of a hinge's rows, against its bodies' masses now.
void JointTree::HingeCompliance(Joint& j) const {
    const Body* a = j.a >= 0 ? &slots[static_cast<size_t>(j.a)] : nullptr;
    const Body* b = j.b >= 0 ? &slots[static_cast<size_t>(j.b)] : nullptr;
    for (int k = 0; k < j.rows; ++k) {
        double diag = 0;
        for (int side = 0; side < 2; ++side) {
            const Body* body = side ? b : a;
            if (!body) continue;
            const double* jac = side ? j.jb : j.ja;
            for (int q = 0; q < body->dim; ++q)
                for (int p = 0; p < body->dim; ++p) diag += jac[k * body->dim + q] * body->w[q * body->dim + p] * jac[k * body->dim + p];
        }
        j.compliance[k] = 1e-9 * diag;
    }
}

// The gaps of every hinge of a group at the poses now; the largest.
double JointTree::MeasureGaps(const Group& g) {
    double worst = 0;
    for (int i = g.firstJoint; i < g.endJoint; ++i) {
        Joint& j = joints[static_cast<size_t>(i)];
        if (j.constraint->getConstraintType() == HINGE_CONSTRAINT_TYPE) {
            worst = std::max(worst, HingeRows(j));
        } else {
            std::fill(j.error, j.error + j.rows, 0.0);  // holds its pose as it is
        }
    }
    return worst;
}

void JointTree::Project(int passes) {
    for (const Group& g : groups) {
        double last = SIMD_INFINITY, share = 1;
        for (int pass = 0; pass < passes; ++pass) {
            // The bodies have turned since the step's rows were set up: the rows and masses at
            // their poses now, factored again every pass (a whipped chain does not close on a
            // factorisation kept from the first).
            double worst = MeasureGaps(g);
            if (worst < kClosed) break;
            if (worst > last) {
                // The last move overshot: far off, the rows at the poses it started from no
                // longer point the whole way. Back to those poses and a shorter move; after a
                // few, the next step's rows take what is left.
                RestorePoses(g);
                if (share < kShortestShare) break;
                share *= 0.5;
                worst = MeasureGaps(g);
            } else {
                SavePoses(g);
                last = worst;
            }
            for (int s = g.firstBody; s < g.endBody; ++s) FillInverseMass(slots[static_cast<size_t>(s)]);
            for (int i = g.firstJoint; i < g.endJoint; ++i) {
                Joint& j = joints[static_cast<size_t>(i)];
                if (j.constraint->getConstraintType() == HINGE_CONSTRAINT_TYPE) HingeCompliance(j);
            }
            if (!Factor(g)) break;
            Plan(g);  // the hinges' rows may be fewer than the step's
            for (int i = g.firstNode; i < g.endNode; ++i) {
                Node& n = nodes[static_cast<size_t>(i)];
                if (n.joint) std::copy(joints[static_cast<size_t>(n.ref)].error, joints[static_cast<size_t>(n.ref)].error + n.dim, n.x);
                else std::fill(n.x, n.x + n.dim, 0.0);
            }
            Substitute(g, false);
            for (int s = g.firstBody; s < g.endBody; ++s) {
                const Body& b = slots[static_cast<size_t>(s)];
                if (b.node < 0) continue;
                const Node& n = nodes[static_cast<size_t>(b.node)];
                btVector3 move(0, 0, 0), turn(0, 0, 0);
                for (int q = 0; q < b.dim; ++q) {
                    const btScalar x = static_cast<btScalar>(share * n.x[q]);
                    if (b.axis[q] < 3) move[b.axis[q]] = x;
                    else turn[b.axis[q] - 3] = x;
                }
                btTransform t = b.body->getCenterOfMassTransform();
                t.getOrigin() += move;
                const btScalar angle = turn.length();
                if (angle > btScalar(1e-9)) t.setBasis(btMatrix3x3(btQuaternion(turn / angle, angle)) * t.getBasis());
                b.body->setCenterOfMassTransform(t);
            }
        }
    }
    Clear();
}

void JointTree::SavePoses(const Group& g) {
    if (poses.size() < slots.size()) poses.resize(slots.size());
    for (int s = g.firstBody; s < g.endBody; ++s) poses[static_cast<size_t>(s)] = slots[static_cast<size_t>(s)].body->getCenterOfMassTransform();
}

void JointTree::RestorePoses(const Group& g) {
    for (int s = g.firstBody; s < g.endBody; ++s) slots[static_cast<size_t>(s)].body->setCenterOfMassTransform(poses[static_cast<size_t>(s)]);
}

}  // namespace eng::phys
