/*
 * Turns activation, enable and destroy requests into life-cycle hooks and runs the frame's passes
 * over components, routines and delayed calls. AddComponent leads through Wake and Refresh to
 * startQueue; RunStarts then calls Start, and the update passes take only started, enabled
 * components. Destroy marks and queues, FlushDestroyed runs the closing hooks and releases the
 * ids, and CompactLists drops dead pointers before freeing memory. Since hooks can re-enter the
 * World, state flags change before a hook is called, and lists are walked by index or from a copy
 * while hooks run.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.h"

namespace eng {

namespace {
// Slack for comparing times: 0.1 + 0.2 gives 0.30000000000000004, so a call due then would miss a
// clock reading 0.3 and wait another frame.
constexpr double kTimeEpsilon = 1e-9;
}

World::World(Engine& e) : engine(e) {
    TouchLookups();
    slots.emplace_back();  // index 0 is never handed out
    startQueue.reserve(256);
    startScratch.reserve(256);
    routines.reserve(256);
    invokes.reserve(64);
    pendingDestroy.reserve(64);
    destroyScratch.reserve(64);
}

World::~World() { DestroyEverything(); }

// Reuses the last freed slot or appends one, raising the generation each time. If slot 5 was
// handed out as {5, 1}, its next object gets {5, 2}, and resolving {5, 1} gives null instead of
// the newcomer.
ObjectId World::Allocate(Object* o) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[index];
    s.ptr = o;
    s.generation += 1;
    o->id = {index, s.generation};
    return o->id;
}

// Frees the slot only while it still points at this object, so a second call cannot put the index
// on freeSlots twice. The memory stays, because CompactLists still reads the dead flag.
void World::Release(Object* o) {
    Slot& s = slots[o->id.index];
    if (s.ptr == o) {
        s.ptr = nullptr;
        freeSlots.push_back(o->id.index);
    }
    o->dead = true;
    o->destroyRequested = true;
}

Object* World::Resolve(ObjectId id) const {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = go.get();
    Allocate(raw);
    if (parent) {
        raw->transform.parent = parent;
        parent->transform.children.push_back(raw);
    }
    objects.push_back(raw);
    owned.push_back(std::move(go));
    return raw;
}

void World::TouchLookups() {
    static std::atomic<uint64_t> versions{0};  // shared, so a world made where an old one lived starts afresh
    lookupVersion = ++versions;
}

Component* World::AddComponent(GameObject* go, std::unique_ptr<Component> c) {
    TouchLookups();
    Component* raw = c.get();
    raw->gameObject = go;
    Allocate(raw);
    components.push_back(raw);
    go->components.push_back(std::move(c));
    if (batchDepth > 0) batchAwake.push_back(raw->id);
    else Wake(raw);
    return raw;
}

void World::BeginBatch() { ++batchDepth; }

void World::EndBatch() {
    if (--batchDepth > 0) return;
    // By id, not pointer: a build that failed, or an Awake that destroys, frees components
    // of this list before their turn comes.
    std::vector<ObjectId> wake;
    wake.swap(batchAwake);
    for (ObjectId id : wake)
        if (auto* c = static_cast<Component*>(Resolve(id)); c && !c->destroyRequested) Wake(c);
}

// A component on an inactive object stays un-awoken until RefreshTree tries again on activation.
// The flag goes up before Awake, so a hook that toggles activation cannot run Awake twice.
void World::Wake(Component* c) {
    if (c->awoken || c->destroyRequested || !c->gameObject->ActiveInHierarchy()) return;
    c->awoken = true;
    Guard(c, "Awake", [c] { c->Awake(); });
    Refresh(c);
}

// Fires a hook only when the wanted state differs from enabledState, so repeated calls do nothing.
// Start is queued on enabling until it has run once, and startQueued keeps the component from
// being queued twice.
void World::Refresh(Component* c) {
    if (c->dead) return;
    bool should = c->awoken && c->enabled && !c->destroyRequested && c->gameObject->ActiveInHierarchy();
    if (should && !c->enabledState) {
        c->enabledState = true;
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started && !c->startQueued) {
            c->startQueued = true;
            startQueue.push_back(c);
        }
    } else if (!should && c->enabledState) {
        c->enabledState = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

void World::RefreshTree(GameObject* go) {
    if (go->dead) return;
    for (size_t i = 0; i < go->components.size(); ++i) {
        Component* c = go->components[i].get();
        if (!c->awoken) Wake(c);
        else Refresh(c);
    }
    for (size_t i = 0; i < go->transform.children.size(); ++i) RefreshTree(go->transform.children[i]);
}

void World::OnActivationChanged(GameObject* go) {
    TouchLookups();
    if (batchDepth > 0) return;  // the batch wakes everything once it ends
    RefreshTree(go);
}

void World::OnEnabledChanged(Component* c) {
    if (batchDepth > 0 || !c->awoken) return;
    Refresh(c);
}

void World::MarkTree(GameObject* go) {
    go->destroyRequested = true;
    for (auto& c : go->components) c->destroyRequested = true;
    for (GameObject* child : go->transform.children) MarkTree(child);
}

void World::Destroy(Object* target, double delay) {
    if (!target || target->dead) return;
    // A delayed request marks nothing yet, so the object lives on normally: delay 2 at time 10
    // stores 12. Requests without delay store 0, which FlushDestroyed reads as due now.
    if (delay > 0) {
        pendingDestroy.push_back({target->id, engine.time.time + delay, false});
        return;
    }
    if (target->destroyRequested) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) MarkTree(go);
    else target->destroyRequested = true;
    pendingDestroy.push_back({target->id, 0, false});
}

void World::DestroyImmediate(Object* target) {
    if (!target || target->dead) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        MarkTree(go);
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        c->destroyRequested = true;
        DestroyComponentNow(c);
    }
    listsDirty = true;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Moved to the root because DestroySceneObjects checks the flag only on roots; a child would
    // go with its parent.
    if (go->transform.Parent()) go->transform.SetParent(nullptr, true);
    go->keepAliveAcrossScenes = true;
}

// OnDestroy runs only if the component has awoken. Ownership then moves to componentGraveyard,
// because the components list still holds the raw pointer until CompactLists removes it.
void World::DestroyComponentNow(Component* c) {
    if (c->dead) return;
    if (c->enabledState) {
        c->enabledState = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    Release(c);
    auto& list = c->gameObject->components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            componentGraveyard.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    listsDirty = true;
}

void World::DestroyNow(GameObject* go) {
    if (go->dead) return;
    go->destroyRequested = true;
    // Children first, on a copy: their destruction edits the child list.
    std::vector<GameObject*> kids = go->transform.children;
    for (GameObject* child : kids) {
        MarkTree(child);
        DestroyNow(child);
    }
    // Two passes over the components, so OnDisable has gone round the whole object before the
    // first OnDestroy.
    for (size_t i = 0; i < go->components.size(); ++i) {
        Component* c = go->components[i].get();
        c->destroyRequested = true;
        if (c->enabledState) {
            c->enabledState = false;
            Guard(c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (size_t i = 0; i < go->components.size(); ++i) {
        Component* c = go->components[i].get();
        if (c->awoken && !c->dead) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        Release(c);
    }
    if (GameObject* p = go->transform.parent) {
        auto& sib = p->transform.children;
        sib.erase(std::remove(sib.begin(), sib.end(), go), sib.end());
        go->transform.parent = nullptr;
    }
    for (GameObject* child : go->transform.children) child->transform.parent = nullptr;
    go->transform.children.clear();
    Release(go);
    listsDirty = true;
}

// The order matters: the predicates read the dead flag from memory the graveyards still own, so
// the raw pointers must leave the lists before the graveyards are cleared. Moving from owned
// leaves null entries, which the next erase removes.
void World::CompactLists() {
    if (!listsDirty) return;
    listsDirty = false;
    std::erase_if(components, [](Component* c) { return c->dead; });
    std::erase_if(startQueue, [](Component* c) { return c->dead; });
    std::erase_if(objects, [](GameObject* g) { return g->dead; });
    for (auto& o : owned)
        if (o->dead) graveyard.push_back(std::move(o));
    std::erase_if(owned, [](const std::unique_ptr<GameObject>& o) { return !o; });
    graveyard.clear();
    componentGraveyard.clear();
}

void World::FlushDestroyed() {
    // Destruction may request more destruction; keep going until nothing is left.
    for (int round = 0; round < 16 && !pendingDestroy.empty(); ++round) {
        // Swapped out, so a Destroy called by a hook lands in pendingDestroy for the next round
        // and does not disturb this loop.
        destroyScratch.clear();
        destroyScratch.swap(pendingDestroy);
        bool any = false;
        for (const PendingDestroy& p : destroyScratch) {
            Object* o = Resolve(p.id);
            if (!o) continue;
            // With at = 12, the request is queued again while time is 11.9. At 12 the tree is
            // marked here, since Destroy left it unmarked.
            if (p.at > 0) {
                if (engine.time.time + kTimeEpsilon < p.at) {
                    pendingDestroy.push_back(p);
                    continue;
                }
                if (auto* go = dynamic_cast<GameObject*>(o)) MarkTree(go);
                else o->destroyRequested = true;
            }
            any = true;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
        // A round that only requeued waiting requests would just repeat itself. Whatever is left
        // after 16 rounds stays queued for the next flush.
        if (!any) break;
    }
    DropStoppedRoutines();
    CompactLists();
}

void World::DestroySceneObjects() {
    std::vector<GameObject*> doomed;
    for (GameObject* g : objects)
        if (!g->dead && !g->transform.parent && !g->keepAliveAcrossScenes) doomed.push_back(g);
    // All trees are marked before the first hook runs, so an OnDestroy that uses the Find queries
    // does not get another doomed object.
    for (GameObject* g : doomed) MarkTree(g);
    for (GameObject* g : doomed) DestroyNow(g);
    for (auto& r : routines)
        if (!Resolve(r.owner)) r.stopped = true;
    DropStoppedRoutines();
    std::erase_if(invokes, [this](const InvokeEntry& e) { return !Resolve(e.owner); });
    CompactLists();
}

void World::DestroyEverything() {
    std::vector<GameObject*> roots;
    for (GameObject* g : objects)
        if (!g->dead && !g->transform.parent) roots.push_back(g);
    for (GameObject* g : roots) MarkTree(g);
    for (GameObject* g : roots) DestroyNow(g);
    for (auto& r : routines) r.stopped = true;
    DropStoppedRoutines();
    invokes.clear();
    pendingDestroy.clear();
    CompactLists();
}

void World::Roots(std::vector<GameObject*>& out) const {
    for (GameObject* g : objects)
        if (!g->dead && !g->destroyRequested && !g->transform.parent) out.push_back(g);
}

// For "A/B", each active root named A is asked for B, moving on to the next A if that child is
// absent or inactive. A plain name matches at any depth, first in creation order.
GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* g : objects) {
        if (g->destroyRequested || g->name != first || !g->ActiveInHierarchy()) continue;
        if (slash != std::string_view::npos && g->transform.parent) continue;  // a path starts at a root
        if (slash == std::string_view::npos) return g;
        GameObject* found = g->FindChild(path.substr(slash + 1));
        if (found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (GameObject* g : objects)
        if (!g->destroyRequested && g->tag == tag && g->ActiveInHierarchy()) return g;
    return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (GameObject* g : objects)
        if (!g->destroyRequested && g->tag == tag && g->ActiveInHierarchy()) out.push_back(g);
}

// Repeats until the queue is empty, so components woken inside a Start get their own Start in the
// same call.
void World::RunStarts() {
    while (!startQueue.empty()) {
        startScratch.clear();
        startScratch.swap(startQueue);
        for (Component* c : startScratch) {
            if (c->dead) continue;
            c->startQueued = false;
            if (c->started || !c->enabledState || c->destroyRequested) continue;
            c->started = true;
            Guard(c, "Start", [c] { c->Start(); });
        }
    }
}

void World::RunFixedUpdate() {
    // The count is fixed up front, so components added by a hook wait for the next pass. Access by
    // index survives the vector growing, which an iterator might not.
    size_t n = components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c->started && c->enabledState && !c->destroyRequested) Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
}

void World::RunUpdate() {
    size_t n = components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c->started && c->enabledState && !c->destroyRequested) Guard(c, "Update", [c] { c->Update(); });
    }
}

void World::RunLateUpdate() {
    size_t n = components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c->started && c->enabledState && !c->destroyRequested) Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

// Takes over the handle and runs the first step at once; only an unfinished routine is registered,
// yet an id is returned either way. done starts as true, so a step that throws counts as finished.
RoutineId World::StartRoutine(Component* owner, Routine routine) {
    RoutineId id = nextRoutineId++;
    Routine::HandleType h = routine.Release();
    if (!h) return id;
    bool done = true;
    Guard(owner, "routine", [&] { done = Routine::Step(h); });
    if (done) h.destroy();
    else routines.push_back({id, owner->GetInstanceId(), h, false});
    return id;
}

// Only sets a mark, because a routine may stop itself while it runs, and its handle must not be
// destroyed in the middle of a step. DropStoppedRoutines does that later.
void World::StopRoutine(RoutineId id) {
    for (auto& r : routines)
        if (r.id == id) r.stopped = true;
}

void World::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines)
        if (r.owner == owner->GetInstanceId()) r.stopped = true;
}

void World::DropStoppedRoutines() {
    for (auto& r : routines)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines, [](const RoutineEntry& r) { return !r.handle; });
}

void World::RunRoutines() {
    size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines[i].stopped) continue;
        auto* owner = static_cast<Component*>(Resolve(routines[i].owner));
        // An inactive object ends its routines for good, whereas merely disabling the component
        // lets them run on.
        if (!owner || owner->destroyRequested || !owner->gameObject->ActiveInHierarchy()) {
            routines[i].stopped = true;
            continue;
        }
        Routine::HandleType h = routines[i].handle;
        bool done = true;
        Guard(owner, "routine", [&] { done = Routine::Step(h); });
        if (done) routines[i].stopped = true;
    }
    DropStoppedRoutines();
}

// The due time is taken on the clock chosen by realtime, which RunInvokes reads again. Negative
// delays count as 0. The MethodInfo must outlive the entry, which keeps only its pointer.
void World::AddInvoke(Component* owner, const MethodInfo* method, double delay, double repeat, bool realtime) {
    double now = realtime ? engine.time.unscaledTime : engine.time.time;
    invokes.push_back({owner->GetInstanceId(), method, now + std::max(0.0, delay), repeat, realtime, false});
}

// An empty method name matches all calls of the owner. RunInvokes erases the marked entries after
// its walk.
void World::CancelInvokes(const Component* owner, std::string_view method) {
    for (auto& e : invokes)
        if (e.owner == owner->GetInstanceId() && (method.empty() || e.method->name == method)) e.cancelled = true;
}

bool World::HasInvoke(const Component* owner, std::string_view method) const {
    for (auto& e : invokes)
        if (!e.cancelled && e.owner == owner->GetInstanceId() && (method.empty() || e.method->name == method)) return true;
    return false;
}

void World::RunInvokes() {
    size_t n = invokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes[i].cancelled) continue;
        double now = invokes[i].realtime ? engine.time.unscaledTime : engine.time.time;
        if (now + kTimeEpsilon < invokes[i].at) continue;
        auto* owner = static_cast<Component*>(Resolve(invokes[i].owner));
        if (!owner || owner->destroyRequested) {
            invokes[i].cancelled = true;
            continue;
        }
        // Not cancelled: an overdue call waits and fires once the object is active again.
        if (!owner->gameObject->ActiveInHierarchy()) continue;
        const MethodInfo* m = invokes[i].method;
        // Advances from the due time, not from now, so late frames cause no drift: due 1.0, repeat
        // 0.5, run at 1.1 gives 1.5. An entry fires at most once per pass. A one-time call is
        // cancelled before it runs, so HasInvoke no longer reports it from inside the method.
        if (invokes[i].repeat > 0) invokes[i].at += invokes[i].repeat;
        else invokes[i].cancelled = true;
        Guard(owner, m->name.c_str(), [&] { m->call(owner); });
    }
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void World::BroadcastApplicationQuit() {
    // The size is reread each turn, so components added by a handler are reached too. Disabled
    // ones are also told, provided they have awoken.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c->awoken && !c->dead) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void World::BroadcastApplicationFocus(bool focused) {
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c->awoken && !c->dead) Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

Object* ResolveObject(ObjectId id) {
    Engine* e = Engine::Current();
    return e ? e->world.Resolve(id) : nullptr;
}

}  // namespace eng
