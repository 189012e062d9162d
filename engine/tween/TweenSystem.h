// The engine system that owns and advances every tween of an engine. Add it once per engine
// (engine.AddSystem<TweenSystem>()); each frame's Update then moves every playing tween on by
// the scaled frame time, or by the real frame time for tweens set to ignore the time scale.
//
// Tween records live in a pool that only grows to the peak number of live tweens, so a running
// level allocates nothing per frame: callbacks allocate once, when they are set. A tween
// created during a frame starts counting time from the next frame. A tween linked to an object
// dies, without completing, in the first update after the object is destroyed.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace eng {

enum class TweenKind : uint8_t { Value, Move, LocalMove, Rotate, LocalRotate, Scale, PunchScale, Sequence, Delay };

struct SequenceItem {
    double at = 0;
    uint32_t child = 0;  // record index of a nested tween
    uint64_t childSerial = 0;
    std::function<void()> callback;  // set: a callback item instead of a tween
};

struct TweenRecord {
    uint64_t serial = 0;
    bool alive = false;
    bool paused = false;
    bool started = false;  // start values captured
    bool nested = false;   // driven by a sequence
    bool unscaled = false;
    bool relative = false;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    int loops = 1;
    int vibrations = 10;
    float elasticity = 1;
    ObjectId target;
    double duration = 0;
    double delay = 0;
    double delayLeft = 0;
    double position = 0;  // seconds played after the delay, loops included
    int64_t bornFrame = 0;
    Vec4 from{0}, to{0};  // value tweens and positions/scales/Euler angles
    Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
    std::function<void()> callbacks[5];  // start, update, step complete, complete, kill
    std::vector<SequenceItem> items;     // sequences, in insertion order
    double lastInsertAt = 0;
};

class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine) : engine(engine) {}
    ~TweenSystem() override;

    // The system of the engine running on this thread; nullptr (and an error, once) if it has none.
    static TweenSystem* Current();

    void Update() override;

    // Creation, used by Tweens.
    TweenId Create(TweenKind kind, double duration);
    TweenRecord* Find(TweenId id);
    const TweenRecord* Find(TweenId id) const;

    void Kill(TweenId id, bool complete);
    void Complete(TweenId id, bool withCallbacks);
    void Goto(TweenId id, double position, bool andPlay);
    bool Nest(TweenId sequence, TweenId child, double at);
    void AddCallback(TweenId sequence, double at, std::function<void()> fn);
    int KillAll(ObjectId target, bool complete);
    int KillAll();
    bool IsTweening(ObjectId target) const;
    int ActiveCount() const;  // live top-level tweens and sequences
    double FullDuration(const TweenRecord& r) const;

private:
    TweenRecord& At(uint32_t index) { return records[index]; }
    bool Alive(uint32_t index, uint64_t serial) const { return records[index].alive && records[index].serial == serial; }
    bool TargetGone(const TweenRecord& r) const;
    bool Holds(uint32_t index, ObjectId target) const;
    void Startup(uint32_t index);
    void MoveTo(uint32_t index, double position, bool callbacks);
    void Apply(uint32_t index, double prevCurve, double curve, bool callbacks);
    void ApplyValue(TweenRecord& r, double curve);
    void ApplySequence(uint32_t index, double prev, double cur, bool callbacks);
    void Fire(uint32_t index, int which);
    void Finish(uint32_t index);
    void KillIndex(uint32_t index);
    void Collect();

    Engine& engine;
    std::deque<TweenRecord> records;  // a deque: callbacks may create tweens while a record is in use
    std::vector<uint32_t> freeList;
    std::vector<uint32_t> active;       // top-level tweens in creation order
    std::vector<uint32_t> pendingFree;  // killed, returned to the pool after the update
};

}  // namespace eng
