// A pool of audio sources for frequent cues (coins, flips, landings). Sources are copies of a
// template; a handed-out source is reclaimed once it has stopped playing, at the first request
// of a later frame, and then handed out again, oldest first. When every source is busy the pool
// grows by one more copy under its parent. The bookkeeping reuses its storage (list nodes go to
// a spare list, the free queue is a ring), so a warm pool allocates nothing.
//
//   AudioSourcePool pool(templateSource, managerObject);
//   pool.PreHeat(10);
//   eng::AudioSource* s = pool.GetSource();  // play it this frame, or it is reclaimed
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

class AudioSourcePool {
public:
    // A missing template gives plain sources with the engine's defaults.
    AudioSourcePool(eng::AudioSource* prefab, eng::GameObject* parent);

    eng::Handle<eng::AudioSource> prefab;
    eng::Handle<eng::GameObject> parent;

    eng::AudioSource* GetSource();
    // Leaves at least n free sources: takes n, then reclaims them all.
    void PreHeat(int sources);
    // Moves every handed-out source that is not playing back to the free queue.
    void CheckInUse();
    // A source at `point` playing `clip`; a new one is created at the scene root.
    eng::AudioSource* PlayAtPoint(const std::string& clip, eng::Vec3 point);

    int FreeCount() const { return static_cast<int>(audioSources.Size()); }
    int InUseCount() const { return static_cast<int>(inuse.size()); }
    int SpareNodeCount() const { return static_cast<int>(nodePool.size()); }
    int64_t LastCheckFrame() const { return lastCheckFrame; }

private:
    // First in, first out over a ring that only grows, so steady use allocates nothing.
    class SourceQueue {
    public:
        size_t Size() const { return count; }
        void Push(eng::Handle<eng::AudioSource> s);
        eng::Handle<eng::AudioSource> Pop();

    private:
        std::vector<eng::Handle<eng::AudioSource>> slots;
        size_t head = 0;
        size_t count = 0;
    };

    eng::AudioSource* Take(eng::GameObject* newParent);
    eng::AudioSource* TakeFree();
    eng::AudioSource* Create(eng::GameObject* newParent);
    void MarkInUse(eng::AudioSource* s);

    eng::Engine& engine;
    SourceQueue audioSources;
    std::list<eng::Handle<eng::AudioSource>> inuse;
    std::list<eng::Handle<eng::AudioSource>> nodePool;
    int64_t lastCheckFrame = -1;
};
