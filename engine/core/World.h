// The World owns every scene object of the loaded scenes and runs their components' life cycle.
// It hands out generational ids, defers destruction to the end of the frame, walks components
// in creation order (which is scene order: parents before children), and keeps the routines and
// delayed calls that components start.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {

class Engine;
struct MethodInfo;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& GetEngine() const { return engine; }

    // A new active object at the root (or under parent, keeping its local pose at identity).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Adds a component; it wakes at once when its object is active in the hierarchy.
    Component* AddComponent(GameObject* go, std::unique_ptr<Component> c);

    // Destruction happens at the end of the frame (or after `delay` scaled seconds); children
    // go with their parent.
    void Destroy(Object* target, double delay = 0);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* go);

    Object* Resolve(ObjectId id) const;

    // Queries over live objects of the loaded scenes, in creation order.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> int CountObjectsOfType(bool includeInactive = false) const;
    // FindObjectOfType for lookups asked every frame that mostly find nothing: `missedAt` keeps
    // the lookup version of the last miss, and while it stands nothing can have appeared.
    template <class T> T* FindObjectOfTypeSinceMiss(uint64_t& missedAt) const;
    GameObject* Find(std::string_view pathOrName) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    const std::vector<GameObject*>& Objects() const { return objects; }
    // Changes whenever what FindObjectOfType can see may have changed (a component added, an
    // object activated, deactivated or moved under another parent), to a value no world has had
    // before: a lookup that found nothing may keep that answer while it stays the same.
    uint64_t LookupVersion() const { return lookupVersion; }
    const std::vector<Component*>& AllComponents() const { return components; }
    void Roots(std::vector<GameObject*>& out) const;

    // Creation in two steps, used by loaders: build objects and components without waking
    // them, fill their fields, then wake them all in order.
    void BeginBatch();
    void EndBatch();

    // Frame phases, called by the Engine.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunInvokes();
    void RunLateUpdate();
    void FlushDestroyed();
    // Destroys every object not kept alive (a scene load), at once.
    void DestroySceneObjects();
    void DestroyEverything();
    void BroadcastApplicationQuit();
    void BroadcastApplicationFocus(bool focused);

    // Routine and delayed-call registry, used by Component.
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component* owner);
    size_t RunningRoutineCount() const { return routines.size(); }
    void AddInvoke(Component* owner, const MethodInfo* method, double delay, double repeat, bool realtime);
    void CancelInvokes(const Component* owner, std::string_view method);
    bool HasInvoke(const Component* owner, std::string_view method) const;

    // Calls a hook, logging instead of propagating what it throws.
    template <class F> void Guard(Component* c, const char* hook, F&& f);

    // Internal: activation changes and enable flags.
    void OnActivationChanged(GameObject* go);
    void OnEnabledChanged(Component* c);

private:
    struct Slot {
        Object* ptr = nullptr;
        uint32_t generation = 0;
    };
    struct RoutineEntry {
        RoutineId id;
        ObjectId owner;
        Routine::HandleType handle;
        bool stopped;
    };
    struct InvokeEntry {
        ObjectId owner;
        const MethodInfo* method;
        double at;
        double repeat;  // <= 0: once
        bool realtime;
        bool cancelled;
    };
    struct PendingDestroy {
        ObjectId id;
        double at;
        bool realtime;
    };

    ObjectId Allocate(Object* o);
    void Release(Object* o);
    void Wake(Component* c);
    void Refresh(Component* c);  // brings OnEnable/OnDisable in line with active and enabled
    void RefreshTree(GameObject* go);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void MarkTree(GameObject* go);
    void CompactLists();
    void DropStoppedRoutines();
    bool IsDead(const Object* o) const { return o->dead; }

    Engine& engine;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<std::unique_ptr<GameObject>> owned;  // roots and children alike
    std::vector<GameObject*> objects;                // creation order
    std::vector<Component*> components;              // creation order
    std::vector<Component*> startQueue;
    std::vector<Component*> startScratch;
    std::vector<PendingDestroy> pendingDestroy;
    std::vector<PendingDestroy> destroyScratch;
    std::vector<RoutineEntry> routines;
    std::vector<InvokeEntry> invokes;
    std::vector<ObjectId> batchAwake;  // components built in the open batch
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    RoutineId nextRoutineId = 1;
    int batchDepth = 0;
    uint64_t lookupVersion = 0;
    void TouchLookups();
    bool listsDirty = false;
};

}  // namespace eng

#include "engine/core/Log.h"

namespace eng {

template <class F>
void World::Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + c->GetTypeInfo().name + "." + hook + " on '" +
                   (c->gameObject ? c->gameObject->Path() : std::string("?")) + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("unknown exception in ") + c->GetTypeInfo().name + "." + hook);
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : components) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = ComponentCast<T>(c); t && (includeInactive || c->gameObject->ActiveInHierarchy())) return t;
    }
    return nullptr;
}

template <class T>
T* World::FindObjectOfTypeSinceMiss(uint64_t& missedAt) const {
    if (missedAt != 0 && missedAt == lookupVersion) return nullptr;
    T* found = FindObjectOfType<T>();
    missedAt = found ? 0 : lookupVersion;
    return found;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (Component* c : components) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = ComponentCast<T>(c); t && (includeInactive || c->gameObject->ActiveInHierarchy())) out.push_back(t);
    }
}

template <class T>
int World::CountObjectsOfType(bool includeInactive) const {
    int n = 0;
    for (Component* c : components)
        if (!c->IsDestroyRequested() && ComponentCast<T>(c) && (includeInactive || c->gameObject->ActiveInHierarchy())) ++n;
    return n;
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(world->AddComponent(this, std::make_unique<T>()));
}

}  // namespace eng
