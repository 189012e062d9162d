/*
 * Runs all tweens of one engine from a pool of records addressed by index and serial. Each frame
 * Update passes every running top-level record to MoveTo, which starts it if needed, splits the
 * step at loop boundaries and hands each piece to Apply; a sequence then calls MoveTo on its
 * children in turn. User callbacks can kill or create tweens at almost any point, so the code
 * checks Alive again after running them. Killed records keep their slot until Collect runs at the
 * end of Update. Record references are held across those callbacks, so the pool must grow without
 * moving its records.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Shared by all systems, so an id from one engine cannot match a record in another. Starting at 1
// keeps 0 free for "no tween"; atomic because engines may live on different threads.
std::atomic<uint64_t> nextSerial{1};
// A frame that jumps over more loops than this replays only the last ones.
constexpr int64_t kMaxLoopsPerStep = 64;
constexpr double kBeforeStart = -1;  // a curve position before a pass begins, so items at 0 fire
constexpr float kPi = 3.14159265358979f;

// Keeps an exception from user code inside the tween that raised it, so the rest of the frame's
// tweens still advance.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in a tween's ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("unknown exception in a tween's ") + what);
    }
}

bool IsTransformKind(TweenKind k) {
    return k == TweenKind::Move || k == TweenKind::LocalMove || k == TweenKind::Rotate || k == TweenKind::LocalRotate ||
           k == TweenKind::Scale || k == TweenKind::PunchScale;
}
}  // namespace

TweenSystem::~TweenSystem() = default;

// Returns null silently without an engine; an engine that lacks the system is reported once per
// thread, not on every call.
TweenSystem* TweenSystem::Current() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto* s = e->GetSystem<TweenSystem>();
    static thread_local bool warned = false;
    if (!s && !warned) {
        warned = true;
        Log::Error("tweens need a TweenSystem: engine.AddSystem<TweenSystem>(engine)");
    }
    return s;
}

// Takes a free slot before growing the pool. The reset wipes everything the last user left, and
// the new serial makes old ids to this slot fail in Find.
TweenId TweenSystem::Create(TweenKind kind, double duration) {
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(records.size());
        records.emplace_back();
    }
    TweenRecord& r = records[index];
    std::vector<SequenceItem> items = std::move(r.items);  // keeps its capacity for reuse
    items.clear();
    r = TweenRecord{};
    r.items = std::move(items);
    r.serial = nextSerial++;
    r.alive = true;
    r.kind = kind;
    r.duration = std::max(0.0, duration);
    // Update compares this with the current frame, so a new tween does not receive time that
    // passed before it existed.
    r.bornFrame = engine.time.frameCount;
    // Sequences, punches and plain delays follow their own time; the default easing is for values.
    if (kind == TweenKind::Sequence || kind == TweenKind::PunchScale || kind == TweenKind::Delay) r.ease = Ease::Linear;
    active.push_back(index);
    return {index, r.serial};
}

// The serial check rejects ids whose slot has been reused; the alive check rejects records killed
// but not yet collected.
TweenRecord* TweenSystem::Find(TweenId id) {
    if (id.serial == 0 || id.index >= records.size()) return nullptr;
    TweenRecord& r = records[id.index];
    return r.alive && r.serial == id.serial ? &r : nullptr;
}

const TweenRecord* TweenSystem::Find(TweenId id) const { return const_cast<TweenSystem*>(this)->Find(id); }

double TweenSystem::FullDuration(const TweenRecord& r) const {
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return r.duration * r.loops;
}

// An object whose destruction has been requested already counts as gone. A tween with no target is
// never gone.
bool TweenSystem::TargetGone(const TweenRecord& r) const {
    if (r.target.IsNone()) return false;
    Object* o = engine.world.Resolve(r.target);
    return !o || o->IsDestroyRequested();
}

// Runs once per record, from its first MoveTo. It reads the start value as late as possible, so a
// tween picks up whatever earlier ones left behind, and fixes the end value: a relative tween from
// 2 with an offset of 3 ends at 5.
void TweenSystem::Startup(uint32_t index) {
    TweenRecord& r = At(index);
    // Set before any callback runs, so OnStart can no longer change the delay, loops or relative
    // setting.
    r.started = true;
    GameObject* go = IsTransformKind(r.kind) ? dynamic_cast<GameObject*>(engine.world.Resolve(r.target)) : nullptr;
    const Vec4 offset = r.relative ? Vec4(1) : Vec4(0);
    switch (r.kind) {
        case TweenKind::Value:
            if (r.getter) Guarded("getter", [&] { r.from = r.getter(); });
            r.to += r.from * offset;
            break;
        case TweenKind::Move:
        case TweenKind::LocalMove:
        case TweenKind::Scale:
            if (!go) break;
            if (r.kind == TweenKind::Move) r.from = Vec4(go->transform.GetPosition(), 0);
            else if (r.kind == TweenKind::LocalMove) r.from = Vec4(go->transform.GetLocalPosition(), 0);
            else r.from = Vec4(go->transform.GetLocalScale(), 0);
            r.to += r.from * offset;
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate:
            if (!go) break;
            r.fromRotation = r.kind == TweenKind::Rotate ? go->transform.GetRotation() : go->transform.GetLocalRotation();
            r.from = Vec4(QuatToEuler(r.fromRotation), 0);
            r.to += r.from * offset;
            // The quaternion pair serves the shortest-way mode; the Euler values in from and to
            // serve FastBeyond360, where a full 360 degree turn must not collapse to nothing.
            r.toRotation = EulerToQuat(Vec3(r.to));
            break;
        case TweenKind::PunchScale:
            // Here to stays the punch offset itself, not an end value, so relative has no effect.
            if (go) r.from = Vec4(go->transform.GetLocalScale(), 0);
            break;
        case TweenKind::Sequence:
        case TweenKind::Delay: break;
    }
    Fire(index, 0);
}

// curve is the position inside one loop, already mirrored for a backward Yoyo pass. A tween
// without length goes straight to its end value.
void TweenSystem::ApplyValue(TweenRecord& r, double curve) {
    float u = r.duration > 0 ? static_cast<float>(std::clamp(curve / r.duration, 0.0, 1.0)) : 1.0f;
    float e = EaseValue(r.ease, u);
    Vec4 v = r.from + (r.to - r.from) * e;
    if (r.kind == TweenKind::Value) {
        if (r.setter) Guarded("setter", [&] { r.setter(v); });
        return;
    }
    if (r.kind == TweenKind::Delay) return;
    auto* go = dynamic_cast<GameObject*>(engine.world.Resolve(r.target));
    if (!go) return;
    Transform& t = go->transform;
    switch (r.kind) {
        case TweenKind::Move: t.SetPosition(Vec3(v)); break;
        case TweenKind::LocalMove: t.SetLocalPosition(Vec3(v)); break;
        case TweenKind::Scale: t.SetLocalScale(Vec3(v)); break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            Quat q = r.rotateMode == RotateMode::Fast ? glm::slerp(r.fromRotation, r.toRotation, e) : EulerToQuat(Vec3(v));
            if (r.kind == TweenKind::Rotate) t.SetRotation(q);
            else t.SetLocalRotation(q);
            break;
        }
        case TweenKind::PunchScale: {
            // Swings through the start `vibrations` times, the backswing scaled by elasticity,
            // with an amplitude that fades out to land exactly on the start.
            float s = std::sin(kPi * static_cast<float>(r.vibrations) * e);
            if (s < 0) s *= r.elasticity;
            // With 2 vibrations and linear easing, e = 0.25 adds 0.75 of the punch, e = 0.5 passes
            // through the start, and e = 0.75 subtracts 0.25 of it times the elasticity.
            t.SetLocalScale(Vec3(r.from) + Vec3(r.to) * (s * (1 - e)));
            break;
        }
        default: break;
    }
}

void TweenSystem::Apply(uint32_t index, double prevCurve, double curve, bool callbacks) {
    TweenRecord& r = At(index);
    if (r.kind == TweenKind::Sequence) ApplySequence(index, prevCurve, curve, callbacks);
    else if (!TargetGone(r)) ApplyValue(r, curve);
}

// Moves the playhead of one pass from prev to cur. Items are visited in the order they were added,
// not sorted by time, and in reverse order when going backwards.
void TweenSystem::ApplySequence(uint32_t index, double prev, double cur, bool callbacks) {
    TweenRecord& r = At(index);
    const uint64_t serial = r.serial;
    const double d = r.duration;
    if (r.ease != Ease::Linear && d > 0) {
        cur = d * EaseValue(r.ease, static_cast<float>(cur / d));
        // A negative prev is the before-start marker and must survive the easing, or items at 0
        // would not fire.
        if (prev >= 0) prev = d * EaseValue(r.ease, static_cast<float>(prev / d));
    }
    // Decided after easing, because a Back or Bounce curve can run backwards while time goes
    // forwards.
    const bool forward = cur >= prev;
    const size_t n = r.items.size();  // a started sequence no longer changes, so items stay put
    for (size_t j = 0; j < n; ++j) {
        const SequenceItem& item = r.items[forward ? j : n - 1 - j];
        if (item.callback) {
            // The interval leaves out prev and includes cur, so a callback at 0.5 fires in the
            // step 0.4 to 0.5 and not again in 0.5 to 0.6.
            bool crossed = forward ? (prev < item.at && item.at <= cur) : (cur <= item.at && item.at < prev);
            if (crossed && callbacks) {
                Guarded("sequence callback", item.callback);
                if (!Alive(index, serial)) return;
            }
            continue;
        }
        const uint32_t c = item.child;
        if (!Alive(c, item.childSerial)) continue;
        TweenRecord& child = At(c);
        // A nested child's delay only shifts its place: inserted at 1 with a delay of 0.5, it is
        // at 0.5 when the playhead is at 2.
        double local = cur - item.at - child.delay;
        if (!child.started && local < 0) continue;  // not reached yet: its start value is not read
        const double full = FullDuration(child);
        local = std::clamp(local, 0.0, full);
        // A child that did not move is not written again; otherwise a finished one would keep
        // overwriting later tweens of the same property.
        if (child.started && local == child.position) continue;
        const bool wasDone = child.started && child.position >= full;
        MoveTo(c, local, callbacks);
        if (!Alive(index, serial)) return;
        if (callbacks && Alive(c, item.childSerial)) {
            Fire(c, 1);
            // Fires only on the step that reaches the end, so once per forward pass; a child stays
            // alive for replays until its sequence dies.
            if (forward && !wasDone && local >= full) Fire(c, 3);
            if (!Alive(index, serial)) return;
        }
    }
}

// Brings a record to an absolute position (loops included, delay excluded), playing each loop on
// the way as its own segment. With 1 s loops, going from 0.8 to 2.3 plays 0.8 to 1, 0 to 1 and 0
// to 0.3. The callbacks flag covers step completion, sequence callbacks and the update and
// completion calls of children.
void TweenSystem::MoveTo(uint32_t index, double position, bool callbacks) {
    TweenRecord& r = At(index);
    const uint64_t serial = r.serial;
    const double full = FullDuration(r);
    position = std::clamp(position, 0.0, full);
    const bool first = !r.started;
    if (first) {
        Startup(index);
        if (!Alive(index, serial)) return;
    }
    const double d = r.duration;
    const double old = r.position;
    if (d <= 0) {
        r.position = position;
        // The marker lets a zero-length sequence fire its items at 0 on the first call; later
        // calls pass 0 and do not repeat them.
        Apply(index, first ? kBeforeStart : 0, 0, callbacks);
        return;
    }
    auto loopOf = [&](double p) {
        auto k = static_cast<int64_t>(std::floor(p / d));
        // The cap makes the very end belong to the last loop: with 3 loops of 2 s, position 6 is
        // the end of loop 2, not the start of a loop 3.
        return r.loops > 0 ? std::min<int64_t>(k, r.loops - 1) : k;
    };
    const bool yoyo = r.loopType == LoopType::Yoyo;
    const bool restart = r.loopType == LoopType::Restart;
    int64_t a = loopOf(old);
    const int64_t b = loopOf(position);
    if (position >= old) {
        bool skipped = false;
        if (b - a > kMaxLoopsPerStep) {
            a = b - kMaxLoopsPerStep;
            skipped = true;
        }
        for (int64_t k = a; k <= b; ++k) {
            const double base = static_cast<double>(k) * d;
            // After a skip the old position does not lie in loop a, so that loop is played from
            // its start.
            const double tStart = (k == a && !skipped) ? old - base : 0;
            const double tEnd = k == b ? position - base : d;
            // For loops of length d, an odd Yoyo loop runs from d down to 0. Its prev equals the
            // last cur, so a callback at the turning point does not fire twice.
            const bool reversed = yoyo && (k % 2 == 1);
            double prev = reversed ? d - tStart : tStart;
            const double cur = reversed ? d - tEnd : tEnd;
            if (k == a && first) {
                prev = kBeforeStart;
            } else if (k != a || skipped) {
                if (restart) {
                    // Done silently and in reverse item order, so that where several children
                    // share a property, the first one's start value is written last and stays.
                    if (r.kind == TweenKind::Sequence) Apply(index, d, 0, false);  // rewind every child
                    prev = kBeforeStart;
                }
            }
            // Stored before Apply, so callbacks that query the tween see where it is now.
            r.position = base + tEnd;
            Apply(index, prev, cur, callbacks);
            if (!Alive(index, serial)) return;
            // tStart < tEnd stops a second step callback when a tween already at its end is moved
            // there again.
            if (callbacks && tEnd >= d && tStart < tEnd) {
                Fire(index, 2);
                if (!Alive(index, serial)) return;
            }
        }
    } else {
        for (int64_t k = a; k >= b; --k) {
            const double base = static_cast<double>(k) * d;
            const double tStart = k == a ? old - base : d;
            const double tEnd = k == b ? position - base : 0;
            const bool reversed = yoyo && (k % 2 == 1);
            // Entering an earlier Restart loop from behind first puts the children at their end
            // state, ready to be run back. Backward moves fire no step callback for this record.
            if (k != a && restart && r.kind == TweenKind::Sequence) Apply(index, 0, d, false);
            r.position = base + tEnd;
            Apply(index, reversed ? d - tStart : tStart, reversed ? d - tEnd : tEnd, callbacks);
            if (!Alive(index, serial)) return;
        }
    }
    // base + tEnd may differ from position by rounding, and the end test in Update and Goto needs
    // the exact value.
    r.position = position;
}

void TweenSystem::Fire(uint32_t index, int which) {
    // Callbacks are cleared only when the pool collects the record, so one may kill its own tween.
    TweenRecord& r = At(index);
    if (r.callbacks[which]) Guarded("callback", r.callbacks[which]);
}

// OnComplete may kill the tween itself; the check then keeps OnKill from firing twice.
void TweenSystem::Finish(uint32_t index) {
    const uint64_t serial = At(index).serial;
    Fire(index, 3);
    if (Alive(index, serial)) KillIndex(index);
}

void TweenSystem::KillIndex(uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.alive) return;
    // Cleared before children and callbacks, so a kill from inside OnKill returns at once and the
    // slot is queued only once. Children fire their OnKill before the sequence does.
    r.alive = false;
    for (const SequenceItem& item : r.items)
        if (!item.callback && Alive(item.child, item.childSerial)) KillIndex(item.child);
    Fire(index, 4);
    pendingFree.push_back(index);
}

// The only place where slots become reusable. Dead indices must leave active before they enter
// freeList, or a reused slot would be listed twice and advance twice per frame. Clearing the
// functions also releases what they captured.
void TweenSystem::Collect() {
    std::erase_if(active, [this](uint32_t i) { return !records[i].alive || records[i].nested; });
    for (uint32_t i : pendingFree) {
        TweenRecord& r = records[i];
        r.getter = nullptr;
        r.setter = nullptr;
        for (auto& cb : r.callbacks) cb = nullptr;
        r.items.clear();
        freeList.push_back(i);
    }
    pendingFree.clear();
}

void TweenSystem::Update() {
    const double scaled = engine.time.deltaTime;
    const double unscaled = engine.time.unscaledDeltaTime;
    const int64_t frame = engine.time.frameCount;
    const size_t n = active.size();  // tweens made during this update wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active[i];
        TweenRecord& r = At(index);
        // The pause test comes before the delay, so a paused tween's delay stands still too.
        if (!r.alive || r.nested || r.paused) continue;
        const uint64_t serial = r.serial;
        if (TargetGone(r)) {
            KillIndex(index);
            continue;
        }
        // A tween made earlier in this frame can start now, but it advances by zero and so shows
        // its start value first.
        double dt = r.bornFrame == frame ? 0 : (r.unscaled ? unscaled : scaled);
        if (r.delayLeft > 0) {
            r.delayLeft -= dt;
            if (r.delayLeft > 0) continue;
            // Time left over from the delay goes to the tween: 0.1 s of delay and a 0.25 s frame
            // start it at 0.15.
            dt = -r.delayLeft;
            r.delayLeft = 0;
        }
        MoveTo(index, r.position + dt, true);
        if (!Alive(index, serial)) continue;
        Fire(index, 1);
        // Tested after OnUpdate, so the last frame also reports an update before completing.
        if (Alive(index, serial) && r.position >= FullDuration(r)) Finish(index);
    }
    Collect();
}

void TweenSystem::Kill(TweenId id, bool complete) {
    TweenRecord* r = Find(id);
    if (!r || r->nested) return;
    if (complete) Complete(id, true);
    else KillIndex(id.index);
}

// withCallbacks covers only the way to the end and the final update; Finish still fires OnComplete
// and then OnKill.
void TweenSystem::Complete(TweenId id, bool withCallbacks) {
    TweenRecord* r = Find(id);
    if (!r || r->nested) return;
    r->delayLeft = 0;
    if (r->loops < 0)  // an endless tween ends with its current loop
        r->loops = r->duration > 0 ? static_cast<int>(std::floor(r->position / r->duration)) + 1 : 1;
    MoveTo(id.index, FullDuration(*r), withCallbacks);
    if (!Alive(id.index, id.serial)) return;
    if (withCallbacks) Fire(id.index, 1);
    if (Alive(id.index, id.serial)) Finish(id.index);
}

// Drops any delay still pending and moves without step or sequence callbacks. Positions outside
// the timeline are clamped, so one past the end finishes the tween.
void TweenSystem::Goto(TweenId id, double position, bool andPlay) {
    TweenRecord* r = Find(id);
    if (!r || r->nested) return;
    r->delayLeft = 0;
    MoveTo(id.index, position, false);
    if (!Alive(id.index, id.serial)) return;
    r->paused = !andPlay;
    if (r->position >= FullDuration(*r)) Finish(id.index);
}

// Hands the child over to the sequence for good: nothing here clears nested again, and Update then
// skips the child.
bool TweenSystem::Nest(TweenId sequence, TweenId child, double at) {
    TweenRecord* s = Find(sequence);
    TweenRecord* c = Find(child);
    if (!s || !c || s->kind != TweenKind::Sequence || sequence == child) return false;
    // ApplySequence holds references into items while callbacks run, so the list must not grow
    // after the start.
    if (s->started) {
        Log::Warning("a sequence cannot take new tweens once it has started");
        return false;
    }
    if (c->nested) {
        Log::Warning("a tween can belong to one sequence only");
        return false;
    }
    if (c->loops < 0) {
        Log::Warning("an endless tween plays once inside a sequence");
        // An infinite child would make the sequence's own length infinite.
        c->loops = 1;
    }
    c->nested = true;
    c->paused = false;
    at = std::max(0.0, at);
    s->items.push_back({at, child.index, child.serial, {}});
    s->lastInsertAt = at;
    // max keeps a short joined tween from shortening the timeline. One at 0 with a 0.5 s delay and
    // 2 loops of 0.4 s stretches a 1 s sequence to 1.3 s.
    s->duration = std::max(s->duration, at + c->delay + FullDuration(*c));
    return true;
}

void TweenSystem::AddCallback(TweenId sequence, double at, std::function<void()> fn) {
    TweenRecord* s = Find(sequence);
    // An item counts as a callback only if its function is set, so an empty one would be mistaken
    // for a child.
    if (!s || s->kind != TweenKind::Sequence || !fn) return;
    if (s->started) {
        Log::Warning("a sequence cannot take new callbacks once it has started");
        return;
    }
    at = std::max(0.0, at);
    s->items.push_back({at, 0, 0, std::move(fn)});
    s->duration = std::max(s->duration, at);
}

// Searches nested sequences to any depth, so a target deep inside makes the outermost sequence
// match.
bool TweenSystem::Holds(uint32_t index, ObjectId target) const {
    const TweenRecord& r = records[index];
    if (r.target == target) return true;
    for (const SequenceItem& item : r.items)
        if (!item.callback && Alive(item.child, item.childSerial) && Holds(item.child, target)) return true;
    return false;
}

int TweenSystem::KillAll(ObjectId target, bool complete) {
    if (target.IsNone()) return 0;
    int killed = 0;
    // The size is fixed up front, so tweens created by callbacks during the loop are spared.
    // Entries stay in place meanwhile, because only Collect removes them.
    const size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active[i];
        const TweenRecord& r = records[index];
        if (!r.alive || r.nested || !Holds(index, target)) continue;
        // A match inside a sequence ends the whole sequence, which counts as one.
        Kill({index, r.serial}, complete);
        ++killed;
    }
    return killed;
}

// Ends everything where it stands: OnKill fires, OnComplete does not.
int TweenSystem::KillAll() {
    int killed = 0;
    const size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active[i];
        if (!records[index].alive || records[index].nested) continue;
        KillIndex(index);
        ++killed;
    }
    return killed;
}

// Paused and delayed tweens count as well.
bool TweenSystem::IsTweening(ObjectId target) const {
    if (target.IsNone()) return false;
    for (uint32_t index : active)
        if (records[index].alive && !records[index].nested && Holds(index, target)) return true;
    return false;
}

// A sequence counts as one with all its children. The filter is needed because dead and newly
// nested entries remain in active until Collect.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (uint32_t index : active)
        if (records[index].alive && !records[index].nested) ++n;
    return n;
}

}  // namespace eng
