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

double Component(const btVector3& linear, const btVector3& angular, int axis) { return axis < 3 ? linear[axis] : angular[axis - 3]; }
}  // namespace

// A hinge's rows at the bodies' poses now, for closing its gap: its anchors along the world
// axes, its axes along two directions across them; each with its error.
void JointTree::HingeRows(Joint& j, bool rebuild) {
    const auto* hinge = static_cast<const btHingeConstraint*>(j.constraint);
    const btRigidBody& ra = hinge->getRigidBodyA();
    const btRigidBody& rb = hinge->getRigidBodyB();
    const btTransform fa = ra.getCenterOfMassTransform() * hinge->getAFrame();
    const btTransform fb = rb.getCenterOfMassTransform() * hinge->getBFrame();
    const btVector3 gap = fb.getOrigin() - fa.getOrigin();
    const btVector3 leverA = fa.getOrigin() - ra.getCenterOfMassPosition(), leverB = fb.getOrigin() - rb.getCenterOfMassPosition();
    const btVector3 axis = fa.getBasis().getColumn(2);
    const btVector3 crossed = axis.cross(fb.getBasis().getColumn(2));
    btVector3 across[2];
    btPlaneSpace1(axis, across[0], across[1]);
    const Body* a = j.a >= 0 ? &slots[static_cast<size_t>(j.a)] : nullptr;
    const Body* b = j.b >= 0 ? &slots[static_cast<size_t>(j.b)] : nullptr;
    const btVector3 zero(0, 0, 0);
    if (!rebuild) {
        for (int k = 0; k < j.rows; ++k) {
            const int r = j.kind[k];
            j.error[k] = r < 3 ? gap[r] : across[r - 3].dot(crossed);
        }
        return;
    }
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
        double norm = 0, diag = 0;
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
            for (int q = 0; q < body->dim; ++q)
                for (int p = 0; p < body->dim; ++p) diag += jac[k * body->dim + q] * body->w[q * body->dim + p] * jac[k * body->dim + p];
        }
        if (!(norm > 1e-12)) continue;  // along locked directions only
        j.compliance[k] = 1e-9 * diag;
        j.error[k] = error;
        j.kind[k] = r;
        j.capped[k] = false;
        j.held[k] = 0;
        ++j.rows;
    }
    nodes[static_cast<size_t>(j.node)].dim = j.rows;
}

void JointTree::Project(int passes) {
    for (const Group& g : groups) {
        double last = SIMD_INFINITY;
        for (int pass = 0; pass < passes; ++pass) {
            // The bodies have turned since the step's rows were set up: the rows and masses at
            // their poses now, factored again every pass (a whipped chain does not close on a
            // factorisation kept from the first).
            const bool rebuild = true;
            if (rebuild)
                for (int s = g.firstBody; s < g.endBody; ++s) FillInverseMass(slots[static_cast<size_t>(s)]);
            double worst = 0;
            for (int i = g.firstJoint; i < g.endJoint; ++i) {
                Joint& j = joints[static_cast<size_t>(i)];
                if (j.constraint->getConstraintType() == HINGE_CONSTRAINT_TYPE) HingeRows(j, rebuild);
                else std::fill(j.error, j.error + j.rows, 0.0);  // holds its pose as it is
                for (int k = 0; k < j.rows; ++k) worst = std::max(worst, std::fabs(j.error[k]));
            }
            // Closed, or no longer closing (far off, a pass can overshoot): the next step's
            // rows take what is left.
            if (worst < kClosed || worst > last) break;
            last = worst;
            if (rebuild && !Factor(g)) break;
            for (int i = g.firstNode; i < g.endNode; ++i) {
                Node& n = nodes[static_cast<size_t>(i)];
                if (n.joint) std::copy(joints[static_cast<size_t>(n.ref)].error, joints[static_cast<size_t>(n.ref)].error + n.dim, n.x);
                else std::fill(n.x, n.x + n.dim, 0.0);
            }
            Substitute(g);
            for (int s = g.firstBody; s < g.endBody; ++s) {
                const Body& b = slots[static_cast<size_t>(s)];
                if (b.node < 0) continue;
                const Node& n = nodes[static_cast<size_t>(b.node)];
                btVector3 move(0, 0, 0), turn(0, 0, 0);
                for (int q = 0; q < b.dim; ++q) {
                    if (b.axis[q] < 3) move[b.axis[q]] = static_cast<btScalar>(n.x[q]);
                    else turn[b.axis[q] - 3] = static_cast<btScalar>(n.x[q]);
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

}  // namespace eng::phys
