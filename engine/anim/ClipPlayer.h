// Plays one clip on one object: binds each track to the object it names and to its property
// setter once, then advances a play head, samples the tracks and reports the events passed.
// The Animator and the Animation component are built on it; it allocates only when binding.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimProperty.h"

namespace eng {

class ClipEventSink {
public:
    virtual ~ClipEventSink() = default;
    // Returns false to stop reporting further events of this advance (the playback changed).
    virtual bool OnClipEvent(const AnimEvent& event) = 0;
};

// Calls the event's operation on every component of `target` that has it; false (and a
// warning) when none has.
bool SendClipEvent(GameObject& target, const AnimEvent& event);

class ClipPlayer {
public:
    // Resolves the tracks against `root`; problems (unknown path or property, wrong key size) are
    // logged once here and the track is skipped.
    void Bind(GameObject& root, const AnimClip* clip);
    const AnimClip* Clip() const { return clip; }
    float Length() const { return clip ? clip->length : 0; }

    // Moves the play head to `seconds` and applies the pose there; events at exactly that time
    // fire with the next advance.
    void Start(double seconds);
    // Moves on by dt clip seconds (looping wraps, otherwise it stops at the end), applies the
    // pose and reports the events passed, each once per pass, in time order.
    void Advance(double dt, bool loop, ClipEventSink* sink);
    void Sample(bool loop) const;

    double Time() const { return time; }  // seconds since the start, passes included when looping
    bool AtEnd(bool loop) const { return !loop && clip && time >= clip->length; }

private:
    struct Binding {
        Handle<GameObject> target;
        const AnimProperty* property;
        const AnimTrack* track;
    };
    const AnimClip* clip = nullptr;
    std::vector<Binding> bindings;
    std::vector<uint32_t> eventOrder;  // clip events sorted by time
    double time = 0;
    bool fireAtStart = false;
};

}  // namespace eng
