/*
 * Compares the collider pairs touching in this step with those of the step before and calls
 * component callbacks for what it finds. Collect has to run first: it sorts the contact points by
 * pair, merges them with `previous` and fills `events` and `points`. Deliver then hands each event
 * to side A and after that to side B, with normals and impulse turned round for B. `previous`
 * lives on to the next step, while `events` is emptied after delivery.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng::phys {

// With a single part the index is ignored; with several it must be a valid position in `parts`, or
// the result is null. Objects marked as neither collider nor body give null too.
Collider* ColliderOf(const btCollisionObject* obj, int index) {
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto& parts = static_cast<Rigidbody*>(obj->getUserPointer())->State().parts;
    if (parts.empty()) return nullptr;
    if (parts.size() == 1) return parts[0];
    return index >= 0 && index < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(index)] : nullptr;
}

void ContactTracker::Collect(btDispatcher& dispatcher, float contactOffset) {
    raw.clear();
    int seq = 0;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points for shapes that are near but still apart, so only those
            // closer than the offset count as touching.
            if (pt.getDistance() >= contactOffset) continue;
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            uint64_t k0 = Key(c0->GetInstanceId()), k1 = Key(c1->GetInstanceId());
            // The lower key becomes A whatever order Bullet used: body 0 with key 7 and body 1
            // with key 4 are stored as (4, 7), swapped.
            bool swapped = k1 < k0;
            raw.push_back({swapped ? k1 : k0, swapped ? k0 : k1, seq++, swapped, &pt});
        }
    }
    // The merge below needs points of one pair side by side and the pairs in rising order.
    // std::sort is not stable, so seq keeps the points of a pair in the order they were read.
    std::sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
        if (x.keyA != y.keyA) return x.keyA < y.keyA;
        if (x.keyB != y.keyB) return x.keyB < y.keyB;
        return x.seq < y.seq;
    });

    current.clear();
    events.clear();
    points.clear();
    size_t p = 0;  // walks `previous` alongside
    // Both lists are sorted, so one pass finds every change. With (1,2) and (1,5) before and (1,3)
    // and (1,5) now, it yields exit (1,2), enter (1,3), stay (1,5).
    auto emitExitsBefore = [&](uint64_t ka, uint64_t kb) {
        while (p < previous.size() && (previous[p].keyA < ka || (previous[p].keyA == ka && previous[p].keyB < kb))) {
            events.push_back({Kind::Exit, previous[p].trigger, IdOf(previous[p].keyA), IdOf(previous[p].keyB), 0, 0, Vec3(0)});
            ++p;
        }
    };
    for (size_t i = 0; i < raw.size();) {
        size_t end = i;
        Event e{Kind::Enter, false, IdOf(raw[i].keyA), IdOf(raw[i].keyB), static_cast<int>(points.size()), 0, Vec3(0)};
        Collider* ca = static_cast<Collider*>(ResolveObject(e.a));
        Collider* cb = static_cast<Collider*>(ResolveObject(e.b));
        e.trigger = (ca && ca->isTrigger) || (cb && cb->isTrigger);
        for (; end < raw.size() && raw[end].keyA == raw[i].keyA && raw[end].keyB == raw[i].keyB; ++end) {
            const btManifoldPoint& pt = *raw[end].pt;
            // Bullet's normal points from body 1 to body 0; ours from B toward A.
            btVector3 n = raw[end].swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            ContactPoint cp;
            cp.point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = ToVec3(n);
            cp.thisCollider = ca;
            cp.otherCollider = cb;
            cp.separation = pt.getDistance();
            points.push_back(cp);
            // Sums the impulses along the normals only; friction is not counted.
            e.impulse += cp.normal * pt.getAppliedImpulse();
        }
        e.count = static_cast<int>(end - i);
        emitExitsBefore(raw[i].keyA, raw[i].keyB);
        if (p < previous.size() && previous[p].keyA == raw[i].keyA && previous[p].keyB == raw[i].keyB) {
            e.kind = Kind::Stay;
            ++p;
        }
        events.push_back(e);
        current.push_back({raw[i].keyA, raw[i].keyB, e.trigger});
        i = end;
    }
    // The largest possible keys flush the old pairs that sort after the last one touching now.
    emitExitsBefore(UINT64_MAX, UINT64_MAX);
    std::swap(current, previous);
}

void ContactTracker::Forget(ObjectId collider) {
    uint64_t k = Key(collider);
    previous.erase(std::remove_if(previous.begin(), previous.end(), [k](const Pair& p) { return p.keyA == k || p.keyB == k; }),
                   previous.end());
    // Events are blanked in place, not erased, because a callback may lead here while Deliver is
    // walking the list by index.
    for (Event& e : events)
        if (Key(e.a) == k || Key(e.b) == k) e.a = e.b = ObjectId{};  // not delivered any more
}

void ContactTracker::Clear() {
    previous.clear();
    events.clear();
}

void ContactTracker::Deliver(World& world) {
    // The size is read again on each turn, so a Clear from inside a callback ends the loop.
    for (size_t i = 0; i < events.size(); ++i) {
        Event e = events[i];  // by value: callbacks may forget pairs
        DeliverSide(world, e, false);
        DeliverSide(world, e, true);
    }
    events.clear();
}

void ContactTracker::DeliverSide(World& world, const Event& e, bool sideB) {
    ObjectId selfId = sideB ? e.b : e.a, otherId = sideB ? e.a : e.b;
    auto* self = static_cast<Collider*>(ResolveObject(selfId));
    auto* other = static_cast<Collider*>(ResolveObject(otherId));
    if (!self || !other) return;
    Rigidbody* selfBody = self->State().attached;
    Rigidbody* otherBody = other->State().attached;

    if (!e.trigger) {
        scratch.collider = other;
        scratch.rigidbody = otherBody;
        scratch.gameObject = other->gameObject;
        scratch.contacts.clear();
        for (int k = 0; k < e.count; ++k) {
            ContactPoint cp = points[static_cast<size_t>(e.first + k)];
            if (sideB) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            scratch.contacts.push_back(cp);
        }
        // Speeds from before the step are used because the solver has already changed the current
        // ones. A body falling at (0, -5, 0) onto a static collider sees a relative velocity of
        // (0, 5, 0).
        Vec3 vs = selfBody ? selfBody->State().velocityBeforeStep : Vec3(0);
        Vec3 vo = otherBody ? otherBody->State().velocityBeforeStep : Vec3(0);
        scratch.relativeVelocity = vo - vs;
        scratch.impulse = sideB ? -e.impulse : e.impulse;
    }

    receivers.clear();
    // The body's object is left out when it is also the collider's, or its components would be
    // called twice.
    GameObject* owners[2] = {self->gameObject, selfBody && selfBody->gameObject != self->gameObject ? selfBody->gameObject : nullptr};
    for (GameObject* go : owners)
        if (go)
            for (auto& c : go->Components())
                if (!c->IsDestroyRequested()) receivers.push_back(c->GetInstanceId());

    for (ObjectId id : receivers) {
        auto* c = static_cast<Component*>(ResolveObject(id));
        // Looked up again for each receiver, since the callback before may have destroyed the
        // other collider; the remaining receivers are then skipped.
        other = static_cast<Collider*>(ResolveObject(otherId));
        if (!other) return;
        if (!c || c->IsDestroyRequested()) continue;
        if (e.trigger) {
            switch (e.kind) {
                case Kind::Enter: world.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); }); break;
                case Kind::Stay: world.Guard(c, "OnTriggerStay", [&] { c->OnTriggerStay(*other); }); break;
                case Kind::Exit: world.Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(*other); }); break;
            }
        } else {
            switch (e.kind) {
                case Kind::Enter: world.Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(scratch); }); break;
                case Kind::Stay: world.Guard(c, "OnCollisionStay", [&] { c->OnCollisionStay(scratch); }); break;
                case Kind::Exit: world.Guard(c, "OnCollisionExit", [&] { c->OnCollisionExit(scratch); }); break;
            }
        }
    }
}

}  // namespace eng::phys
