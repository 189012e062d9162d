// Turns the contact manifolds of a step into enter/stay/exit events per pair of colliders and
// hands them to the components of both sides: the collider's object and, when different, its
// body's object. Pairs are kept sorted by collider id so events come in the same order every
// run. Events are copied out before any callback runs, so callbacks may destroy objects or
// switch colliders off. Internal to the physics module.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace eng {
class World;
}

namespace eng::phys {

class ContactTracker {
public:
    void Collect(btDispatcher& dispatcher, float contactOffset);
    void Deliver(World& world);
    // Drops a collider's pairs without exit events (it was disabled or destroyed).
    void Forget(ObjectId collider);
    void Clear();
    size_t PairCount() const { return previous.size(); }

private:
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct RawPoint {
        uint64_t keyA, keyB;
        int seq;
        bool swapped;  // A is Bullet's body 1
        const btManifoldPoint* pt;
    };
    struct Pair {
        uint64_t keyA, keyB;
        bool trigger;
    };
    struct Event {
        Kind kind;
        bool trigger;
        ObjectId a, b;
        int first, count;  // contact points, seen from A
        Vec3 impulse;      // on A
    };

    void DeliverSide(World& world, const Event& e, bool sideB);

    std::vector<RawPoint> raw;
    std::vector<Pair> current, previous;
    std::vector<Event> events;
    std::vector<ContactPoint> points;
    std::vector<ObjectId> receivers;
    Collision scratch;
};

inline uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
inline ObjectId IdOf(uint64_t key) { return ObjectId{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)}; }

// The collider a contact or hit on `obj` belongs to; `index` is the compound child, if any.
Collider* ColliderOf(const btCollisionObject* obj, int index);

}  // namespace eng::phys
