// An animation clip: a data asset (JSON) of keyframed tracks and timed events, played by the
// Animator and Animation components. A track names an object by its path below the animated
// object ("" for the object itself, "Lid/Hinge" for a grandchild) and one of its properties
// (see AnimProperty.h); values between keys are interpolated linearly, except for stepped
// properties such as `active`. An event calls the operation of that name (a reflected Method)
// on every component of the animated object that has one, once per pass over its time.
//
//   {"name": "Open", "length": 1.5, "loop": false,
//    "tracks": [{"path": "Lid", "property": "localRotation",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [-110, 0, 0]}]}],
//    "events": [{"time": 0.5, "function": "OnChestStartedOpening"}]}
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace eng {

struct AnimKey {
    ENG_RECORD(AnimKey)
    float time = 0;
    std::vector<float> value;  // as many numbers as the property takes (1 to 4)
    static void Reflect(TypeBuilder<AnimKey>& t) { t.Field("time", &AnimKey::time).Field("value", &AnimKey::value); }
};

struct AnimTrack {
    ENG_RECORD(AnimTrack)
    std::string path;
    std::string property;
    std::vector<AnimKey> keys;  // in time order
    static void Reflect(TypeBuilder<AnimTrack>& t) {
        t.Field("path", &AnimTrack::path).Field("property", &AnimTrack::property).Field("keys", &AnimTrack::keys);
    }
};

struct AnimEvent {
    ENG_RECORD(AnimEvent)
    float time = 0;
    std::string function;
    static void Reflect(TypeBuilder<AnimEvent>& t) { t.Field("time", &AnimEvent::time).Field("function", &AnimEvent::function); }
};

struct AnimClip {
    ENG_RECORD(AnimClip)
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
    static void Reflect(TypeBuilder<AnimClip>& t) {
        t.Field("name", &AnimClip::name)
            .Field("length", &AnimClip::length)
            .Field("loop", &AnimClip::loop)
            .Field("tracks", &AnimClip::tracks)
            .Field("events", &AnimClip::events);
    }
};

}  // namespace eng
