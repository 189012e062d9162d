#include "engine/physics/SubstepWorld.h"

namespace eng::phys {

namespace {
// Every leaf of a broadphase tree under the box that `keep` keeps.
template <typename Keep, typename Out>
void Leaves(const btDbvtNode* node, const btDbvtVolume& box, const Keep& keep, Out& out) {
    if (!node || !Intersect(node->volume, box)) return;
    if (node->isleaf()) {
        if (keep(static_cast<const btBroadphaseProxy*>(node->data))) out.push_back(node);
        return;
    }
    Leaves(node->childs[0], box, keep, out);
    Leaves(node->childs[1], box, keep, out);
}

btDbvtVolume PathBox(const btRigidBody& body, const btVector3& to) {
    // The swept sphere from here to there, with room to spare for rounding.
    const btVector3& from = body.getWorldTransform().getOrigin();
    const btScalar reach = body.getCcdSweptSphereRadius() * btScalar(1.01) + btScalar(0.01);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btVector3 spare(reach, reach, reach);
    return btDbvtVolume::FromMM(lo - spare, hi + spare);
}
}  // namespace

// Whether Bullet's sweep along the path could hit anything: a leaf near enough that its
// callback would test (not the body itself, the filter groups, the world's pair filter, both
// solid). The path's box holds every box Bullet's ray walk can reach, so a body with no such
// leaf finds no hit either way.
bool SubstepWorld::AnythingToHit(btRigidBody& body, const btDbvtVolume& path) {
    btBroadphaseProxy* me = body.getBroadphaseHandle();
    if (!me || !body.hasContactResponse()) return false;
    btOverlapFilterCallback* filter = getPairCache()->getOverlapFilterCallback();
    for (const btDbvtNode* leaf : nearby) {
        auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
        if (other == me || !Intersect(leaf->volume, path)) continue;
        if (!(other->m_collisionFilterGroup & me->m_collisionFilterMask) || !(me->m_collisionFilterGroup & other->m_collisionFilterMask))
            continue;
        if (!filter || filter->needBroadphaseCollision(other, me)) return true;
    }
    return false;
}

void SubstepWorld::HoldBackIdleSweeps(btScalar timeStep) {
    held.clear();
    sweeping.clear();
    nearby.clear();
    sweepsLeft = false;
    if (!getDispatchInfo().m_useContinuous) return;
    // The bodies Bullet will sweep this step (fast enough at the velocities they have now).
    btDbvtVolume all;
    int groups = 0, masks = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const btScalar threshold = body->getCcdMotionThreshold();
        if (!threshold || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        if (!body->getBroadphaseHandle()) {
            sweepsLeft = true;  // not for us to judge: Bullet decides
            continue;
        }
        const btVector3 to = body->getWorldTransform().getOrigin() + body->getLinearVelocity() * timeStep;
        if ((to - body->getWorldTransform().getOrigin()).length2() <= threshold * threshold) continue;
        const btDbvtVolume path = PathBox(*body, to);
        if (sweeping.empty()) all = path;
        else Merge(all, path, all);
        sweeping.push_back({body, path});
        groups |= body->getBroadphaseHandle()->m_collisionFilterGroup;
        masks |= body->getBroadphaseHandle()->m_collisionFilterMask;
    }
    if (sweeping.empty()) return;
    // What any of them might meet, walked once for all of them.
    auto keep = [&](const btBroadphaseProxy* other) {
        return (other->m_collisionFilterGroup & masks) && (groups & other->m_collisionFilterMask) &&
               static_cast<const btCollisionObject*>(other->m_clientObject)->hasContactResponse();
    };
    Leaves(tree.m_sets[0].m_root, all, keep, nearby);
    Leaves(tree.m_sets[1].m_root, all, keep, nearby);
    for (const Sweep& sw : sweeping) {
        if (AnythingToHit(*sw.body, sw.path)) {
            sweepsLeft = true;
            continue;
        }
        held.push_back({sw.body, sw.body->getCcdMotionThreshold()});
        sw.body->setCcdMotionThreshold(0);
    }
}

void SubstepWorld::RestoreSweeps() {
    for (const Held& h : held) h.body->setCcdMotionThreshold(h.threshold);
    held.clear();
}

void SubstepWorld::MoveBodies(btScalar timeStep) {
    HoldBackIdleSweeps(timeStep);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    RestoreSweeps();
}

void SubstepWorld::CreatePredictiveContacts(btScalar timeStep) {
    if (sweepsLeft) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

void SubstepWorld::createPredictiveContacts(btScalar timeStep) {
    HoldBackIdleSweeps(timeStep);
    CreatePredictiveContacts(timeStep);
    RestoreSweeps();
}

void SubstepWorld::integrateTransforms(btScalar timeStep) {
    auto& motions = rows.Motions();
    if (motions.empty()) {
        MoveBodies(timeStep);
        rows.AfterIntegration();
        return;
    }
    // Swap each body's end velocity for its mean one while Bullet moves it, and back.
    for (RowSolver::Motion& m : motions) {
        btVector3 linear = m.body->getLinearVelocity(), angular = m.body->getAngularVelocity();
        m.body->setLinearVelocity(m.linear);
        m.body->setAngularVelocity(m.angular);
        m.linear = linear;
        m.angular = angular;
    }
    MoveBodies(timeStep);
    for (const RowSolver::Motion& m : motions) {
        m.body->setLinearVelocity(m.linear);
        m.body->setAngularVelocity(m.angular);
    }
    motions.clear();
}

}  // namespace eng::phys
