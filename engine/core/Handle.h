// Objects that can be destroyed (scene objects and components) are referred to by generational
// handles. A handle resolves through the world of the engine running on this thread and reads as
// none once its target is destroyed, also after a scene change, so game code never holds a
// dangling pointer across frames.
#pragma once
#include <cstdint>

namespace eng {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    bool IsNone() const { return generation == 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId GetInstanceId() const { return id; }
    // True from the moment destruction is requested until the object is gone.
    bool IsDestroyRequested() const { return destroyRequested; }

private:
    friend class World;
    ObjectId id;
    bool destroyRequested = false;
    bool dead = false;  // destroyed; memory kept until the world's end-of-frame compaction
};

// The live object with that id in the current engine's world, or nullptr.
Object* ResolveObject(ObjectId id);

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) : id(target ? target->GetInstanceId() : ObjectId{}) {}  // NOLINT: implicit by design
    static Handle FromId(ObjectId id) {
        Handle h;
        h.id = id;
        return h;
    }

    T* Get() const { return static_cast<T*>(ResolveObject(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return id == other.id; }
    ObjectId Id() const { return id; }
    ObjectId* IdSlot() { return &id; }  // for loaders that fill handles in a later pass
    void Reset() { id = {}; }

private:
    ObjectId id;
};

}  // namespace eng
