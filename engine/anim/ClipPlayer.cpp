/*
 * Turns a clip into poses and events for one object. Bind() checks the tracks and keeps the usable
 * ones with their targets and setters; Start() and Advance() then move the play head `time`, and
 * both pose through Sample(). Advance() poses before it reports events, so a receiver sees the
 * object already at the new time. The bindings point into the clip's own track list, so the clip
 * must stay in place until the next Bind().
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr int64_t kMaxPassesPerAdvance = 8;

Vec4 KeyValue(const AnimKey& k) {
    Vec4 v(0);
    for (size_t i = 0; i < k.value.size() && i < 4; ++i) v[static_cast<int>(i)] = k.value[i];
    return v;
}

// Needs at least one key, which Bind() ensures. Times outside the keys hold the first or last
// value. Between keys at 1 and 3, t = 1.5 gives u = 0.25, a quarter of the way; a stepped property
// keeps the earlier key's value instead.
Vec4 Evaluate(const AnimTrack& track, bool stepped, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return KeyValue(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const AnimKey& a = keys[i - 1];
            if (stepped) return KeyValue(a);
            float span = keys[i].time - a.time;
            float u = span > 0 ? (t - a.time) / span : 1;
            return KeyValue(a) + (KeyValue(keys[i]) - KeyValue(a)) * u;
        }
    }
    return KeyValue(keys.back());
}
}  // namespace

bool SendClipEvent(GameObject& target, const AnimEvent& event) {
    bool handled = false;
    // Components added meanwhile are not called for this event; the second bound in the loop
    // covers a list that shrank.
    const size_t n = target.Components().size();  // an operation may add components
    for (size_t i = 0; i < n && i < target.Components().size(); ++i) {
        Component* c = target.Components()[i].get();
        if (!c->IsDestroyRequested() && c->CallMethod(event.function)) handled = true;
    }
    if (!handled) Log::Warning("animation event '" + event.function + "' has no receiver on '" + target.Path() + "'");
    return handled;
}

void ClipPlayer::Bind(GameObject& root, const AnimClip* c) {
    clip = c;
    bindings.clear();
    eventOrder.clear();
    time = 0;
    if (!clip) return;
    const std::string where = "clip '" + clip->name + "' on '" + root.Path() + "'";
    for (const AnimTrack& track : clip->tracks) {
        const AnimProperty* prop = AnimPropertyRegistry::Find(track.property);
        GameObject* target = track.path.empty() ? &root : root.FindChild(track.path);
        if (!prop) {
            Log::Warning(where + ": no animatable property '" + track.property + "'");
            continue;
        }
        if (!target) {
            Log::Warning(where + ": no object at '" + track.path + "'");
            continue;
        }
        // Equal key times are accepted and make a jump: at that time the later key's value holds.
        bool keysOk = !track.keys.empty();
        for (size_t i = 0; keysOk && i < track.keys.size(); ++i)
            keysOk = static_cast<int>(track.keys[i].value.size()) == prop->components && (i == 0 || track.keys[i - 1].time <= track.keys[i].time);
        if (!keysOk) {
            Log::Warning(where + ": the keys of '" + track.path + "." + track.property + "' need " +
                         std::to_string(prop->components) + " numbers each, in time order");
            continue;
        }
        bindings.push_back({Handle<GameObject>(target), prop, &track});
    }
    for (uint32_t i = 0; i < clip->events.size(); ++i) eventOrder.push_back(i);
    // The sort is stable, so events at the same time keep the clip's order.
    std::stable_sort(eventOrder.begin(), eventOrder.end(),
                     [this](uint32_t a, uint32_t b) { return clip->events[a].time < clip->events[b].time; });
}

void ClipPlayer::Start(double seconds) {
    time = std::max(0.0, seconds);
    fireAtStart = true;
    Sample(clip && clip->loop);
}

void ClipPlayer::Sample(bool loop) const {
    if (!clip) return;
    const double len = clip->length;
    // A looping play head grows across passes and wraps only here: 2.5 s in a 2 s clip samples 0.5
    // s.
    double local = time;
    if (len <= 0) local = 0;
    else if (loop) local = std::fmod(time, len);
    else local = std::min(time, len);
    for (const Binding& b : bindings)
        if (GameObject* go = b.target.Get()) b.property->set(*go, Evaluate(*b.track, b.property->stepped, static_cast<float>(local)));
}

void ClipPlayer::Advance(double dt, bool loop, ClipEventSink* sink) {
    if (!clip) return;
    const double len = clip->length;
    const double from = time;
    double to = time + std::max(0.0, dt);
    if (!loop || len <= 0) to = std::min(to, std::max(0.0, static_cast<double>(len)));
    time = to;
    // An event exactly at the start fails the from < at test, so the first advance after Start()
    // also accepts at == from; later advances must not, or an event they stopped on would fire
    // twice.
    const bool inclusive = fireAtStart;
    fireAtStart = false;
    Sample(loop);
    if (!sink || eventOrder.empty()) return;
    int64_t firstPass = 0, lastPass = 0;
    if (loop && len > 0) {
        firstPass = static_cast<int64_t>(std::floor(from / len));
        lastPass = static_cast<int64_t>(std::floor(to / len));
        // Limits the walk to nine passes after a long step: going from 0 to 20.5 lengths reports
        // events of passes 12 to 20 only.
        firstPass = std::max(firstPass, lastPass - kMaxPassesPerAdvance);
    }
    for (int64_t pass = firstPass; pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * len;
        for (uint32_t i : eventOrder) {
            const AnimEvent& e = clip->events[i];
            const double at = base + e.time;
            const bool passed = (from < at || (inclusive && at == from)) && at <= to;
            if (passed && !sink->OnClipEvent(e)) return;
        }
    }
}

}  // namespace eng
