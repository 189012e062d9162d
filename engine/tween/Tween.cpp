/*
 * Forwards handle calls to the pool record behind the id, looked up afresh on each call, so a
 * stale id or an absent system turns the call into a no-op or a neutral answer. Simple settings
 * are written straight into the record, while anything that moves, ends or nests a tween goes
 * through TweenSystem. Delay, loops and relative are locked once the tween has started; easing,
 * time source, target and callbacks can change while it plays.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {
TweenRecord* Rec(TweenId id) {
    if (id.serial == 0) return nullptr;
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Find(id) : nullptr;
}
// Configuration applies only before the tween starts playing.
TweenRecord* Unstarted(TweenId id) {
    TweenRecord* r = Rec(id);
    return r && !r->started ? r : nullptr;
}
}  // namespace

bool TweenBase::IsActive() const { return Rec(id) != nullptr; }

bool TweenBase::IsPlaying() const {
    const TweenRecord* r = Rec(id);
    return r && !r->paused;
}

// A nested tween is driven by its sequence, so it cannot be paused alone.
void TweenBase::Pause() {
    if (TweenRecord* r = Rec(id); r && !r->nested) r->paused = true;
}

void TweenBase::Play() {
    if (TweenRecord* r = Rec(id)) r->paused = false;
}

void TweenBase::Kill(bool complete) {
    if (TweenSystem* s = id.serial ? TweenSystem::Current() : nullptr) s->Kill(id, complete);
}

void TweenBase::Complete(bool withCallbacks) {
    if (TweenSystem* s = id.serial ? TweenSystem::Current() : nullptr) s->Complete(id, withCallbacks);
}

void TweenBase::Goto(float position, bool andPlay) {
    if (TweenSystem* s = id.serial ? TweenSystem::Current() : nullptr) s->Goto(id, position, andPlay);
}

// The delay is not counted: 3 loops of 2 s give 6, or 2 without loops.
float TweenBase::Duration(bool includeLoops) const {
    const TweenRecord* r = Rec(id);
    if (!r) return 0;
    if (!includeLoops) return static_cast<float>(r->duration);
    return r->loops < 0 ? -1.0f : static_cast<float>(r->duration * r->loops);
}

int TweenBase::CompletedLoops() const {
    const TweenRecord* r = Rec(id);
    if (!r) return 0;
    // Without a length there is nothing to divide by, so a started tween counts all its loops as
    // done, and an endless one (-1) counts as 1.
    if (r->duration <= 0) return r->started ? std::max(r->loops, 1) : 0;
    auto k = static_cast<int>(std::floor(r->position / r->duration));
    return r->loops > 0 ? std::min(k, r->loops) : k;
}

float TweenBase::Elapsed(bool includeLoops) const {
    const TweenRecord* r = Rec(id);
    if (!r) return 0;
    if (includeLoops || r->duration <= 0) return static_cast<float>(r->position);
    int k = CompletedLoops();
    // With 3 loops of 2 s, position 5 reads as 1, and the end at 6 reads as 2 instead of 0.
    if (r->loops > 0 && k >= r->loops) k = r->loops - 1;  // the end of the last loop reads as its full length
    return static_cast<float>(r->position - k * r->duration);
}

int TweenBase::KillAll(const Object* target, bool complete) {
    TweenSystem* s = target ? TweenSystem::Current() : nullptr;
    return s ? s->KillAll(target->GetInstanceId(), complete) : 0;
}

bool TweenBase::IsTweening(const Object* target) {
    TweenSystem* s = target ? TweenSystem::Current() : nullptr;
    return s && s->IsTweening(target->GetInstanceId());
}

void TweenBase::SetEaseImpl(Ease e) {
    if (TweenRecord* r = Rec(id)) r->ease = e;
}

// delay keeps the setting, which a sequence reads to place the child; delayLeft is the countdown
// used by Update. Nest measures a child's length when it is added, so set delay and loops before
// nesting.
void TweenBase::SetDelayImpl(float seconds) {
    if (TweenRecord* r = Unstarted(id)) r->delay = r->delayLeft = std::max(0.0f, seconds);
}

void TweenBase::SetLoopsImpl(int loops, LoopType type) {
    if (TweenRecord* r = Unstarted(id)) {
        r->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        r->loopType = type;
    }
}

void TweenBase::SetUpdateImpl(bool ignoreTimeScale) {
    if (TweenRecord* r = Rec(id)) r->unscaled = ignoreTimeScale;
}

void TweenBase::SetRelativeImpl(bool relative) {
    if (TweenRecord* r = Unstarted(id)) r->relative = relative;
}

// Transform tweens also write to the object named by this id, so relinking one changes what it
// moves.
void TweenBase::SetTargetImpl(const Object* target) {
    if (TweenRecord* r = Rec(id)) r->target = target ? target->GetInstanceId() : ObjectId{};
}

// The slots are 0 start, 1 update, 2 step complete, 3 complete and 4 kill, matching the numbers
// passed to TweenSystem::Fire. A new function replaces the earlier one.
void TweenBase::SetCallbackImpl(int which, std::function<void()> fn) {
    if (TweenRecord* r = Rec(id)) r->callbacks[which] = std::move(fn);
}

Sequence& Sequence::Append(const TweenBase& tween) {
    TweenSystem* s = TweenSystem::Current();
    if (const TweenRecord* r = s ? s->Find(id) : nullptr) s->Nest(id, tween.Id(), r->duration);
    return *this;
}

// Uses the start time of the last nested tween, which intervals and callbacks leave alone, so a
// Join after AppendInterval still lines up with that tween.
Sequence& Sequence::Join(const TweenBase& tween) {
    TweenSystem* s = TweenSystem::Current();
    if (const TweenRecord* r = s ? s->Find(id) : nullptr) s->Nest(id, tween.Id(), r->lastInsertAt);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenBase& tween) {
    if (TweenSystem* s = TweenSystem::Current()) s->Nest(id, tween.Id(), atSeconds);
    return *this;
}

// An interval is only added length: after a 1 s tween and a 1 s interval, the next Append starts
// at 2.
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* r = Unstarted(id); r && r->kind == TweenKind::Sequence) r->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    TweenSystem* s = TweenSystem::Current();
    if (const TweenRecord* r = s ? s->Find(id) : nullptr) s->AddCallback(id, r->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (TweenSystem* s = TweenSystem::Current()) s->AddCallback(id, atSeconds, std::move(fn));
    return *this;
}

}  // namespace eng
