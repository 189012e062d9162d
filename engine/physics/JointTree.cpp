#include "engine/physics/JointTree.h"
#include "engine/physics/SmallBlocks.h"

#include <btBulletDynamicsCommon.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace eng::phys {

namespace {
constexpr int kDim = JointTree::kMaxDim;
using blocks::Invert;
constexpr int kRounds = 4;  // solves of one pass, as rows reach or leave their caps (the next pass goes on)

// A body's free direction q of a row: its linear part for 0-2, its angular part for 3-5.
double Component(const btVector3& linear, const btVector3& angular, int axis) { return axis < 3 ? linear[axis] : angular[axis - 3]; }

bool Bilateral(const btSolverConstraint& c) { return c.m_lowerLimit <= -SIMD_INFINITY && c.m_upperLimit >= SIMD_INFINITY; }
}  // namespace

void JointTree::Clear() {
    slots.clear();
    joints.clear();
    nodes.clear();
    cappedRows.clear();
    groups.clear();
}

int JointTree::Find(int slot) {
    while (unionParent[static_cast<size_t>(slot)] != slot) {
        int& up = unionParent[static_cast<size_t>(slot)];
        up = unionParent[static_cast<size_t>(up)];
        slot = up;
    }
    return slot;
}

// The body's free directions and its inverse mass over them, as the row pass applies it: the
// mass along free linear directions, the world inverse inertia seen through the angular locks.
bool JointTree::FillInverseMass(Body& b) {
    const btRigidBody& rb = *b.body;
    const btVector3 linear = rb.getLinearFactor(), angular = rb.getAngularFactor();
    const double invMass = rb.getInvMass();
    b.inverted = false;
    b.dim = 0;
    for (int q = 0; q < 3; ++q)
        if (invMass * linear[q] > 0) b.axis[b.dim++] = q;
    for (int q = 0; q < 3; ++q)
        if (angular[q] != 0) b.axis[b.dim++] = 3 + q;
    const btMatrix3x3& inertia = rb.getInvInertiaTensorWorld();
    for (int r = 0; r < b.dim; ++r)
        for (int c = 0; c < b.dim; ++c) {
            const int ar = b.axis[r], ac = b.axis[c];
            double v = 0;
            if (ar < 3 && ac < 3) v = ar == ac ? invMass * linear[ar] * linear[ar] : 0;
            else if (ar >= 3 && ac >= 3) v = double(angular[ar - 3]) * inertia[ar - 3][ac - 3] * angular[ac - 3];
            b.w[r * b.dim + c] = v;
        }
    return b.dim > 0;
}

// The slot of a body that moves, made on first sight; -1 for one that does not.
int JointTree::SlotOf(btAlignedObjectArray<btSolverBody>& bodies, int solverId, int firstBody) {
    if (solverId < 0 || solverId >= bodies.size()) return -1;
    int& known = slotOfSolverBody[static_cast<size_t>(solverId)];
    if (known >= 0) return known;
    btRigidBody* rb = bodies[solverId].m_originalBody;
    if (!rb || !(rb->getInvMass() > 0)) return -1;
    Body& b = slots.emplace_back();
    b.inverted = false;
    b.body = rb;
    b.solverId = solverId;
    b.node = -1;
    if (!FillInverseMass(b)) {
        slots.pop_back();
        return -1;
    }
    known = static_cast<int>(slots.size()) - 1 - firstBody;
    btSolverBody& sb = bodies[solverId];
    for (int q = 0; q < b.dim; ++q) b.delta[q] = b.axis[q] < 3 ? &sb.m_deltaLinearVelocity[b.axis[q]] : &sb.m_deltaAngularVelocity[b.axis[q] - 3];
    plannedBodies = &bodies[0];
    return known;
}

// The bilateral rows of one constraint, in the free directions of its bodies.
bool JointTree::TakeRows(Joint& j, btConstraintArray& rows, int begin, int end) {
    const Body* a = j.a >= 0 ? &slots[static_cast<size_t>(j.a)] : nullptr;
    const Body* b = j.b >= 0 ? &slots[static_cast<size_t>(j.b)] : nullptr;
    for (int r = begin; r < end && j.rows < kDim; ++r) {
        const btSolverConstraint& c = rows[r];
        if (!(c.m_lowerLimit <= c.m_upperLimit) || c.m_jacDiagABInv == 0 || c.m_overrideNumSolverIterations <= 0) continue;
        const int k = j.rows;
        double norm = 0;
        if (a)
            for (int q = 0; q < a->dim; ++q) {
                const double v = Component(c.m_contactNormal1, c.m_relpos1CrossNormal, a->axis[q]);
                j.ja[k * a->dim + q] = v;
                norm += v * v;
            }
        if (b)
            for (int q = 0; q < b->dim; ++q) {
                const double v = Component(c.m_contactNormal2, c.m_relpos2CrossNormal, b->axis[q]);
                j.jb[k * b->dim + q] = v;
                norm += v * v;
            }
        if (!(norm > 1e-12)) {  // acts only along locked directions
            ++lockedRows;
            continue;
        }
        const double diag = 1 / double(c.m_jacDiagABInv);
        // A whisper of compliance keeps the pivots of nearly parallel rows finite.
        j.compliance[k] = double(c.m_cfm) * diag + 1e-9 * std::fabs(diag);
        for (int e = 0; e < 3; ++e) {
            j.direction[e][k] = c.m_contactNormal1[e];
            j.direction[3 + e][k] = c.m_relpos1CrossNormal[e];
            j.direction[6 + e][k] = c.m_contactNormal2[e];
            j.direction[9 + e][k] = c.m_relpos2CrossNormal[e];
        }
        j.applied[k] = c.m_appliedImpulse;
        j.linear[k] = c.m_contactNormal1;
        j.angular[k] = c.m_relpos1CrossNormal;
        j.row[k] = r;
        j.capped[k] = !Bilateral(c);
        j.lower[k] = c.m_lowerLimit;
        j.upper[k] = c.m_upperLimit;
        j.held[k] = 0;
        ++j.rows;
    }
    // Four rows are measured at once: the lanes past the last row read as nothing.
    for (int k = j.rows; k < kLanes; ++k) {
        j.compliance[k] = j.target[k] = 0;
        j.applied[k] = 0;
        for (auto& e : j.direction) e[k] = 0;
    }
    return j.rows > 0;
}

bool JointTree::Build(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& rows) {
    Group g{static_cast<int>(nodes.size()), 0, static_cast<int>(joints.size()), 0, static_cast<int>(slots.size()), 0,
            static_cast<int>(cappedRows.size()), 0};
    slotOfSolverBody.assign(static_cast<size_t>(bodies.size()), -1);
    lockedRows = 0;
    leftNothing = false;
    const int count = rows.size();
    for (int i = 0; i < count;) {
        const btSolverConstraint& c = rows[i];
        int end = i + 1;
        while (end < count && rows[end].m_originalContactPoint == c.m_originalContactPoint) ++end;
        auto* constraint = static_cast<btTypedConstraint*>(c.m_originalContactPoint);
        // A joint that may break must feel its impulse cap: the row pass keeps it.
        if (constraint && constraint->isEnabled() && constraint->getBreakingImpulseThreshold() >= SIMD_INFINITY) {
            joints.emplace_back();
            Joint& j = joints.back();
            j.constraint = constraint;
            j.rows = 0;
            j.heldRows = 0;
            j.a = SlotOf(bodies, c.m_solverBodyIdA, g.firstBody);
            j.b = SlotOf(bodies, c.m_solverBodyIdB, g.firstBody);
            if (j.a >= 0) j.a += g.firstBody;
            if (j.b >= 0) j.b += g.firstBody;
            j.solverA = bodies[c.m_solverBodyIdA].m_originalBody ? c.m_solverBodyIdA : -1;
            j.solverB = bodies[c.m_solverBodyIdB].m_originalBody ? c.m_solverBodyIdB : -1;
            if (!((j.a >= 0 || j.b >= 0) && j.a != j.b && TakeRows(j, rows, i, end))) joints.pop_back();
        }
        i = end;
    }
    g.endBody = static_cast<int>(slots.size());
    // Joints that would close a loop (through each other or through the world) stay with the
    // row pass: the tree takes the first ones met.
    const int nb = g.endBody - g.firstBody;
    unionParent.resize(static_cast<size_t>(nb));
    for (int s = 0; s < nb; ++s) unionParent[static_cast<size_t>(s)] = s;
    anchored.assign(static_cast<size_t>(nb), 0);
    size_t keep = static_cast<size_t>(g.firstJoint);
    for (size_t i = keep; i < joints.size(); ++i) {
        const Joint& j = joints[i];
        bool ok;
        if (j.a >= 0 && j.b >= 0) {
            const int ra = Find(j.a - g.firstBody), rb = Find(j.b - g.firstBody);
            ok = ra != rb && !(anchored[static_cast<size_t>(ra)] && anchored[static_cast<size_t>(rb)]);
            if (ok) {
                unionParent[static_cast<size_t>(ra)] = rb;
                anchored[static_cast<size_t>(rb)] |= anchored[static_cast<size_t>(ra)];
            }
        } else {
            const int r = Find((j.a >= 0 ? j.a : j.b) - g.firstBody);
            ok = !anchored[static_cast<size_t>(r)];
            if (ok) anchored[static_cast<size_t>(r)] = 1;
        }
        if (ok) {
            if (keep != i) joints[keep] = j;
            ++keep;
        }
    }
    joints.resize(keep);
    g.endJoint = static_cast<int>(joints.size());
    if (g.endJoint == g.firstJoint) {
        slots.resize(static_cast<size_t>(g.firstBody));
        return false;
    }
    Order(g);
    g.endNode = static_cast<int>(nodes.size());
    if (!Factor(g)) {
        nodes.resize(static_cast<size_t>(g.firstNode));
        joints.resize(static_cast<size_t>(g.firstJoint));
        slots.resize(static_cast<size_t>(g.firstBody));
        return false;
    }
    for (int i = g.firstJoint; i < g.endJoint; ++i) {
        Joint& j = joints[static_cast<size_t>(i)];
        for (int k = 0; k < j.rows; ++k) {
            btSolverConstraint& c = rows[j.row[k]];
            c.m_overrideNumSolverIterations = 0;  // the row pass skips it
            // The row pass leaves the right-hand side alone from here to the step's end.
            j.target[k] = double(c.m_rhs) / c.m_jacDiagABInv;
            if (j.capped[k]) cappedRows.push_back({i, k});
        }
    }
    g.endCapped = static_cast<int>(cappedRows.size());
    int left = 0;
    for (int r = 0; r < count; ++r) left += rows[r].m_overrideNumSolverIterations > 0;
    leftNothing = left == lockedRows;
    groups.push_back(g);
    for (const Group& each : groups) Plan(each);  // the nodes may have moved
    return true;
}

void JointTree::Plan(const Group& g) {
    steps.resize(nodes.size());
    for (int i = g.firstNode; i < g.endNode; ++i) {
        Node& n = nodes[static_cast<size_t>(i)];
        Step& s = steps[static_cast<size_t>(i)];
        Node* p = n.parent >= 0 ? &nodes[static_cast<size_t>(n.parent)] : nullptr;
        const size_t pd = p ? static_cast<size_t>(p->dim) : 0, dim = static_cast<size_t>(n.dim);
        s.forward = blocks::kForward[pd][dim];
        s.back = p ? blocks::kBack[pd][dim] : nullptr;
        s.l = n.l;
        s.lT = n.lT;
        s.dinvT = n.dinvT;
        s.x = n.x;
        s.parentX = p ? p->x : nullptr;
        s.outs = 0;
        if (n.joint) {
            Joint& j = joints[static_cast<size_t>(n.ref)];
            s.sign = -1;
            for (int k = 0; k < j.rows; ++k)
                if (!j.held[k]) {
                    s.out[s.outs] = &j.applied[k];
                    s.index[s.outs++] = k;
                }
        } else {
            Body& b = slots[static_cast<size_t>(n.ref)];
            s.sign = 1;
            for (int q = 0; q < b.dim; ++q) {
                s.out[s.outs] = b.delta[q];
                s.index[s.outs++] = q;
            }
        }
    }
}

void JointTree::Finish(btConstraintArray& rows) {
    if (groups.empty()) return;
    const Group& g = groups.back();
    for (int i = g.firstJoint; i < g.endJoint; ++i) {
        const Joint& j = joints[static_cast<size_t>(i)];
        for (int k = 0; k < j.rows; ++k) rows[j.row[k]].m_appliedImpulse = j.applied[k];
    }
}

// Nodes for the group's joints and jointed bodies, made parents first, each given its parent:
// a joint to the world roots its tree, else the first body met does.
void JointTree::Order(const Group& g) {
    const int nb = g.endBody - g.firstBody;
    degree.assign(static_cast<size_t>(nb), 0);
    for (int i = g.firstJoint; i < g.endJoint; ++i) {
        const Joint& j = joints[static_cast<size_t>(i)];
        if (j.a >= 0) ++degree[static_cast<size_t>(j.a - g.firstBody)];
        if (j.b >= 0) ++degree[static_cast<size_t>(j.b - g.firstBody)];
    }
    firstEdge.assign(static_cast<size_t>(nb) + 1, 0);
    for (int s = 0; s < nb; ++s) firstEdge[static_cast<size_t>(s) + 1] = firstEdge[static_cast<size_t>(s)] + degree[static_cast<size_t>(s)];
    edges.resize(static_cast<size_t>(firstEdge[static_cast<size_t>(nb)]));
    std::fill(degree.begin(), degree.end(), 0);
    for (int i = g.firstJoint; i < g.endJoint; ++i) {
        const Joint& j = joints[static_cast<size_t>(i)];
        for (int s : {j.a, j.b}) {
            if (s < 0) continue;
            const size_t local = static_cast<size_t>(s - g.firstBody);
            edges[static_cast<size_t>(firstEdge[local] + degree[local]++)] = i;
        }
    }
    for (int s = g.firstBody; s < g.endBody; ++s) slots[static_cast<size_t>(s)].node = -1;
    for (int i = g.firstJoint; i < g.endJoint; ++i) joints[static_cast<size_t>(i)].node = -1;
    // A node is made when it is first reached, so the nodes stand in the order a breadth-first
    // walk meets them: every parent before its children.
    auto addNode = [&](bool joint, int ref, int parent) {
        Node& n = nodes.emplace_back();
        n.parent = parent;
        n.joint = joint;
        n.ref = ref;
        n.dim = joint ? joints[static_cast<size_t>(ref)].rows : slots[static_cast<size_t>(ref)].dim;
        const int at = static_cast<int>(nodes.size()) - 1;
        (joint ? joints[static_cast<size_t>(ref)].node : slots[static_cast<size_t>(ref)].node) = at;
        return at;
    };
    auto walk = [&](bool joint, int ref) {
        addNode(joint, ref, -1);
        for (size_t at = nodes.size() - 1; at < nodes.size(); ++at) {
            const bool isJoint = nodes[at].joint;
            const int nref = nodes[at].ref;
            const int parent = static_cast<int>(at);
            if (isJoint) {
                const Joint& j = joints[static_cast<size_t>(nref)];
                for (int s : {j.a, j.b})
                    if (s >= 0 && slots[static_cast<size_t>(s)].node < 0) addNode(false, s, parent);
            } else {
                const size_t local = static_cast<size_t>(nref - g.firstBody);
                for (int e = firstEdge[local]; e < firstEdge[local + 1]; ++e) {
                    const int i = edges[static_cast<size_t>(e)];
                    if (joints[static_cast<size_t>(i)].node < 0) addNode(true, i, parent);
                }
            }
        }
    };
    for (int i = g.firstJoint; i < g.endJoint; ++i) {
        const Joint& j = joints[static_cast<size_t>(i)];
        if ((j.a < 0 || j.b < 0) && j.node < 0) walk(true, i);
    }
    for (int s = g.firstBody; s < g.endBody; ++s)
        if (degree[static_cast<size_t>(s - g.firstBody)] > 0 && slots[static_cast<size_t>(s)].node < 0) walk(false, s);
}

// Leaves first: each block's pivot, and what it hands its parent.
bool JointTree::Factor(const Group& g) {
    for (int i = g.firstNode; i < g.endNode; ++i) {
        Node& n = nodes[static_cast<size_t>(i)];
        if (n.joint) {
            const Joint& j = joints[static_cast<size_t>(n.ref)];
            for (int r = 0; r < n.dim; ++r)
                for (int k = 0; k < n.dim; ++k) n.d[r * n.dim + k] = r != k ? 0 : j.held[k] ? -1 : -j.compliance[k];
        } else {
            Body& b = slots[static_cast<size_t>(n.ref)];
            // The inverse mass stands between refactorisations of one step's solves.
            if (!b.inverted) {
                if (!Invert(b.w, b.winv, n.dim)) return false;
                b.inverted = true;
            }
            std::copy(b.winv, b.winv + n.dim * n.dim, n.d);
        }
        if (n.parent < 0) continue;
        // The coupling block (parent, this): the joint's rows on the body, or their transpose.
        const Node& p = nodes[static_cast<size_t>(n.parent)];
        if (n.joint) {
            const Joint& j = joints[static_cast<size_t>(n.ref)];
            const double* jac = Block(j, p.ref);
            for (int r = 0; r < p.dim; ++r)
                for (int k = 0; k < n.dim; ++k) n.h[r * n.dim + k] = j.held[k] ? 0 : jac[k * p.dim + r];
        } else {
            const Joint& j = joints[static_cast<size_t>(p.ref)];
            const double* jac = Block(j, n.ref);
            for (int k = 0; k < p.dim; ++k)
                for (int q = 0; q < n.dim; ++q) n.h[k * n.dim + q] = j.held[k] ? 0 : jac[k * n.dim + q];
        }
    }
    for (int i = g.endNode - 1; i >= g.firstNode; --i) {
        Node& n = nodes[static_cast<size_t>(i)];
        if (!Invert(n.d, n.dinv, n.dim)) return false;
        blocks::Transpose(n.dinv, n.dim, n.dim, n.dinvT);
        if (n.parent < 0) continue;
        Node& p = nodes[static_cast<size_t>(n.parent)];
        blocks::kCouple[static_cast<size_t>(p.dim)][static_cast<size_t>(n.dim)](n.h, n.dinv, n.l, p.d);
        blocks::Transpose(n.l, p.dim, n.dim, n.lT);
    }
    return true;
}

// Solves the factored system for the right-hand sides in each node's x, in place.
// With `apply`, each node's solution goes where it belongs as soon as it is whole.
void JointTree::Substitute(const Group& g, bool apply) {
    const Step* s = steps.data();
    // A planar chain's blocks are all 3 × 3: those inline, the rest through the table.
    constexpr auto kForward33 = &blocks::Forward<3, 3>;
    constexpr auto kBack33 = &blocks::Back<3, 3>;
    for (int i = g.endNode - 1; i >= g.firstNode; --i) {
        const Step& t = s[i];
        if (t.forward == kForward33) blocks::Forward<3, 3>(t.lT, t.dinvT, t.x, t.parentX);
        else t.forward(t.lT, t.dinvT, t.x, t.parentX);
    }
    for (int i = g.firstNode; i < g.endNode; ++i) {
        const Step& t = s[i];
        if (t.back == kBack33) blocks::Back<3, 3>(t.l, t.parentX, t.x);
        else if (t.back) t.back(t.l, t.parentX, t.x);
        if (!apply) continue;
        // An impulse less x is the impulse plus -x: the same single-precision sum.
        for (int q = 0; q < t.outs; ++q) *t.out[q] += static_cast<btScalar>(t.sign * t.x[t.index[q]]);
    }
}

namespace {
// Row k's velocity on one body (its directions from component `first` on): the linear and the
// angular part each summed in single precision as the row pass sums them, then added in double.
inline double Along(const float (*d)[JointTree::kLanes], int first, int k, const btSolverBody& b) {
    const btVector3 &linear = b.m_deltaLinearVelocity, &angular = b.m_deltaAngularVelocity;
    return double(d[first][k] * linear[0] + d[first + 1][k] * linear[1] + d[first + 2][k] * linear[2]) +
           (d[first + 3][k] * angular[0] + d[first + 4][k] * angular[1] + d[first + 5][k] * angular[2]);
}
// The same sums for four rows at once, one in each lane: (x + y) + z.
inline __m128 Along4(const float* x, const float* y, const float* z, const btVector3& v) {
    const __m128 s = _mm_loadu_ps(v.m_floats);
    const __m128 sx = _mm_shuffle_ps(s, s, _MM_SHUFFLE(0, 0, 0, 0)), sy = _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1)),
                 sz = _mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(x), sx), _mm_mul_ps(_mm_load_ps(y), sy)), _mm_mul_ps(_mm_load_ps(z), sz));
}
}  // namespace

// What a row still asks: its target less what its impulse and the bodies' velocities give.
double JointTree::Residual(const Joint& j, int k, const btSolverBody* bodies) {
    double v = 0;
    if (j.solverA >= 0) v += Along(j.direction, 0, k, bodies[j.solverA]);
    if (j.solverB >= 0) v += Along(j.direction, 6, k, bodies[j.solverB]);
    return j.target[k] - j.compliance[k] * j.applied[k] - v;
}

// The same for every row of a joint, four rows at a time in the lanes of one register (each
// lane the very sums of one row); a held row asks nothing.
void JointTree::Residuals(const Joint& j, const btSolverBody* bodies, double* x) {
    for (int o = 0; o < j.rows; o += 4) {
        __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();  // v, rows o, o+1 and o+2, o+3
        for (int side = 0; side < 2; ++side) {
            const int id = side ? j.solverB : j.solverA;
            if (id < 0) continue;
            const btSolverBody& b = bodies[id];
            const float(*d)[kLanes] = j.direction + side * 6;
            const __m128 linear = Along4(d[0] + o, d[1] + o, d[2] + o, b.m_deltaLinearVelocity);
            const __m128 angular = Along4(d[3] + o, d[4] + o, d[5] + o, b.m_deltaAngularVelocity);
            low = _mm_add_pd(low, _mm_add_pd(_mm_cvtps_pd(linear), _mm_cvtps_pd(angular)));
            high = _mm_add_pd(high, _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(linear, linear)), _mm_cvtps_pd(_mm_movehl_ps(angular, angular))));
        }
        const __m128 applied = _mm_load_ps(j.applied + o);
        const __m128d appliedLow = _mm_cvtps_pd(applied), appliedHigh = _mm_cvtps_pd(_mm_movehl_ps(applied, applied));
        _mm_storeu_pd(x + o, _mm_sub_pd(_mm_sub_pd(_mm_load_pd(j.target + o), _mm_mul_pd(_mm_load_pd(j.compliance + o), appliedLow)), low));
        _mm_storeu_pd(x + o + 2,
                      _mm_sub_pd(_mm_sub_pd(_mm_load_pd(j.target + o + 2), _mm_mul_pd(_mm_load_pd(j.compliance + o + 2), appliedHigh)), high));
    }
    if (j.heldRows)
        for (int k = 0; k < j.rows; ++k)
            if (j.held[k]) x[k] = 0;
}

// Adds an impulse along row k of joint j to its bodies, through the same inverse mass.
void JointTree::Push(const Joint& j, int k, double impulse, btSolverBody* bodies) {
    for (int side = 0; side < 2; ++side) {
        const int slot = side ? j.b : j.a;
        if (slot < 0) continue;
        const Body& b = slots[static_cast<size_t>(slot)];
        const double* jac = side ? j.jb : j.ja;
        btSolverBody& sb = bodies[b.solverId];
        for (int q = 0; q < b.dim; ++q) {
            double dv = 0;
            for (int p = 0; p < b.dim; ++p) dv += b.w[q * b.dim + p] * jac[k * b.dim + p];
            dv *= impulse;
            const int axis = b.axis[q];
            if (axis < 3) sb.m_deltaLinearVelocity[axis] += static_cast<btScalar>(dv);
            else sb.m_deltaAngularVelocity[axis - 3] += static_cast<btScalar>(dv);
        }
    }
}

bool JointTree::Solve(btAlignedObjectArray<btSolverBody>& bodyPool, btConstraintArray& rowPool) {
    if (groups.empty()) return true;
    const Group& g = groups.back();
    // Neither pool grows during the passes.
    btSolverBody* bodies = &bodyPool[0];
    (void)rowPool;  // the taken rows' impulses are kept in the joints until Finish
    if (bodies != plannedBodies) {
        // The pool moved (a constraint that solves itself added a body): point at it again.
        for (Body& b : slots)
            for (int q = 0; q < b.dim; ++q) {
                btSolverBody& sb = bodies[b.solverId];
                b.delta[q] = b.axis[q] < 3 ? &sb.m_deltaLinearVelocity[b.axis[q]] : &sb.m_deltaAngularVelocity[b.axis[q] - 3];
            }
        plannedBodies = bodies;
        Plan(g);
    }
    Node* nodeAt = nodes.data();
    // Rows with caps (muscles, limits) are solved with the rest while within their caps; one
    // that would pass its cap is held there, its impulse set, and the others solved again
    // without it, until the set of held rows settles.
    for (int round = 0; round < kRounds; ++round) {
        for (int i = g.firstNode; i < g.endNode; ++i) {
            Node& n = nodeAt[i];
            if (!n.joint) {
                for (double& x : n.x) x = 0;  // a fixed length: a few stores, not a call
                continue;
            }
            Residuals(joints[static_cast<size_t>(n.ref)], bodies, n.x);
        }
        Substitute(g, true);
        // The last solve meets the joints with the held rows as they stand.
        if (round + 1 == kRounds) return false;
        bool changed = false;
        for (int r = g.firstCapped; r < g.endCapped; ++r) {
            Joint& j = joints[static_cast<size_t>(cappedRows[static_cast<size_t>(r)].joint)];
            const int k = cappedRows[static_cast<size_t>(r)].k;
            if (!j.held[k]) {
                const double impulse = j.applied[k];
                const double bound = impulse > j.upper[k] ? j.upper[k] : impulse < j.lower[k] ? j.lower[k] : impulse;
                if (bound == impulse) continue;
                Push(j, k, bound - impulse, bodies);
                j.applied[k] = static_cast<btScalar>(bound);
                j.held[k] = bound == j.upper[k] ? 1 : -1;
                ++j.heldRows;
                changed = true;
            } else {
                // Let go once the row asks for less than its cap.
                const double wants = Residual(j, k, bodies);
                if ((j.held[k] > 0 && wants < 0) || (j.held[k] < 0 && wants > 0)) {
                    j.held[k] = 0;
                    --j.heldRows;
                    changed = true;
                }
            }
        }
        if (!changed) return true;
        // The factorisation follows the held rows, also for the next pass's solve.
        if (!Factor(g)) {
            // Holding those rows leaves the rest singular: hold none, as built.
            for (int i = g.firstJoint; i < g.endJoint; ++i) {
                std::fill_n(joints[static_cast<size_t>(i)].held, kDim, 0);
                joints[static_cast<size_t>(i)].heldRows = 0;
            }
            Factor(g);
            Plan(g);
            return false;
        }
        Plan(g);
    }
    return false;
}

}  // namespace eng::phys
