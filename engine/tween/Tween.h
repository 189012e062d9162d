// Handles to running tweens. A tween animates a value over time (a transform's position,
// rotation or scale, or any value reached through a getter and setter); a sequence chains
// tweens, intervals and callbacks on one timeline. Handles are small ids into the tween pool of
// the current engine's TweenSystem: they stay safe to use after the tween has finished or been
// killed (every call then does nothing and queries read "not active").
//
//   Tweens::Move(go, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(fn);
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::LocalMove(go, {1, 0, 0}, 1)).AppendInterval(1).AppendCallback(fn).SetLoops(-1, LoopType::Yoyo);
//
// Setters configure a tween before it starts playing (the frame after its creation); start
// values are read when it starts, after its delay.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType { Restart, Yoyo };  // Yoyo plays every second loop backwards
enum class RotateMode { Fast, FastBeyond360 };  // shortest way, or the full Euler difference

struct TweenId {
    uint32_t index = 0;
    uint64_t serial = 0;  // unique across engines; 0 is never a live tween
    bool operator==(const TweenId&) const = default;
};

// What every tween handle can do; the fluent setters live in TweenFluent.
class TweenBase {
public:
    TweenBase() = default;
    explicit TweenBase(TweenId id) : id(id) {}

    TweenId Id() const { return id; }
    bool IsActive() const;   // alive: not yet completed or killed
    bool IsPlaying() const;  // alive and not paused
    void Pause();
    void Play();
    // Removes the tween without completing it (complete = true jumps to its end first).
    void Kill(bool complete = false);
    // Jumps to the end, fires the callbacks passed on the way and OnComplete once, then dies.
    // An endless tween ends at the end of its current loop.
    void Complete(bool withCallbacks = true);
    // Jumps to a position in seconds (loops included, delay excluded) and pauses unless
    // andPlay. Reaching the end completes the tween.
    void Goto(float position, bool andPlay = false);

    float Duration(bool includeLoops = true) const;  // -1 for endless loops with includeLoops
    float Elapsed(bool includeLoops = true) const;   // without: the position inside the current loop
    int CompletedLoops() const;

    // Kills every tween whose target is `target`, and every sequence holding one; returns how many.
    static int KillAll(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);

protected:
    void SetEaseImpl(Ease e);
    void SetDelayImpl(float seconds);
    void SetLoopsImpl(int loops, LoopType type);
    void SetUpdateImpl(bool ignoreTimeScale);
    void SetRelativeImpl(bool relative);
    void SetTargetImpl(const Object* target);
    void SetCallbackImpl(int which, std::function<void()> fn);

    TweenId id;
};

template <class Self>
class TweenFluent : public TweenBase {
public:
    using TweenBase::TweenBase;
    Self& SetEase(Ease e) { SetEaseImpl(e); return self(); }
    Self& SetDelay(float seconds) { SetDelayImpl(seconds); return self(); }
    // loops: total plays (1 = once), -1 endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { SetLoopsImpl(loops, type); return self(); }
    // true: advance by real (unscaled) time, so the tween runs on while the time scale is 0.
    Self& SetUpdate(bool ignoreTimeScale) { SetUpdateImpl(ignoreTimeScale); return self(); }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) { SetRelativeImpl(relative); return self(); }
    // Links the tween to an object: it dies with it and KillAll(target) reaches it. Transform
    // tweens are linked to their object already.
    Self& SetTarget(const Object* target) { SetTargetImpl(target); return self(); }
    Self& OnStart(std::function<void()> fn) { SetCallbackImpl(0, std::move(fn)); return self(); }
    Self& OnUpdate(std::function<void()> fn) { SetCallbackImpl(1, std::move(fn)); return self(); }
    Self& OnStepComplete(std::function<void()> fn) { SetCallbackImpl(2, std::move(fn)); return self(); }
    Self& OnComplete(std::function<void()> fn) { SetCallbackImpl(3, std::move(fn)); return self(); }
    Self& OnKill(std::function<void()> fn) { SetCallbackImpl(4, std::move(fn)); return self(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenFluent<Tween> {
public:
    using TweenFluent::TweenFluent;
};

// A timeline of tweens, intervals and callbacks. Appended tweens belong to the sequence from
// then on: their own handles still answer queries but no longer pause, kill or complete.
class Sequence : public TweenFluent<Sequence> {
public:
    using TweenFluent::TweenFluent;
    operator Tween() const { return Tween(id); }  // NOLINT: a sequence nests like a tween

    Sequence& Append(const TweenBase& tween);              // at the current end
    Sequence& Join(const TweenBase& tween);                // alongside the last appended or inserted
    Sequence& Insert(float atSeconds, const TweenBase& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

}  // namespace eng

ENG_ENUM(eng::LoopType, {{"Restart", 0}, {"Yoyo", 1}})
ENG_ENUM(eng::RotateMode, {{"Fast", 0}, {"FastBeyond360", 1}})
