/*
 * Recycles audio sources between a list of handed-out ones and a ring of free ones. Take sweeps
 * the handed-out list at most once a frame, then tries the ring, creates a source only if that
 * yields none, and records the result as in use. Both containers hold handles, so a source
 * destroyed elsewhere reads as null and is dropped.
 */
#include "game/audio/AudioSourcePool.h"

#include "engine/core/SceneIO.h"

void AudioSourcePool::SourceQueue::Push(eng::Handle<eng::AudioSource> s) {
    if (count == slots.size()) {
        // Unroll the ring into a larger one, oldest first.
        std::vector<eng::Handle<eng::AudioSource>> grown(slots.empty() ? 16 : slots.size() * 2);
        // With 16 full slots and head at 3, slots 3 to 15 are copied first, then 0 to 2.
        for (size_t i = 0; i < count; ++i) grown[i] = slots[(head + i) % slots.size()];
        slots.swap(grown);
        head = 0;
    }
    slots[(head + count) % slots.size()] = s;
    ++count;
}

eng::Handle<eng::AudioSource> AudioSourcePool::SourceQueue::Pop() {
    if (count == 0) return {};
    eng::Handle<eng::AudioSource> s = slots[head];
    slots[head].Reset();
    head = (head + 1) % slots.size();
    --count;
    return s;
}

AudioSourcePool::AudioSourcePool(eng::AudioSource* prefab, eng::GameObject* parent)
    : prefab(prefab), parent(parent), engine(*eng::Engine::Current()) {}

eng::AudioSource* AudioSourcePool::TakeFree() {
    // A source destroyed while free (with its scene, or by a scene component) is dropped.
    while (audioSources.Size() > 0)
        if (eng::AudioSource* s = audioSources.Pop().Get()) return s;
    return nullptr;
}

eng::AudioSource* AudioSourcePool::Create(eng::GameObject* newParent) {
    eng::AudioSource* s = nullptr;
    if (eng::AudioSource* t = prefab.Get()) {
        if (eng::GameObject* copy = eng::CloneObject(engine, t->gameObject, newParent)) {
            copy->SetActive(true);
            s = copy->GetComponent<eng::AudioSource>();
        }
    }
    // Reached when the template is gone, or when its copy yields no audio source.
    if (!s) s = engine.world.CreateObject("AudioSource", newParent)->AddComponent<eng::AudioSource>();
    s->playOnAwake = false;
    s->SetEnabled(true);
    s->transform().SetPosition(eng::Vec3(0));
    s->transform().SetRotation(glm::identity<eng::Quat>());
    return s;
}

void AudioSourcePool::MarkInUse(eng::AudioSource* s) {
    if (nodePool.empty()) {
        inuse.emplace_back(s);
    } else {
        // Moves a spare list node over instead of allocating one; the next line gives it the new
        // handle.
        inuse.splice(inuse.end(), nodePool, nodePool.begin());
        inuse.back() = s;
    }
}

eng::AudioSource* AudioSourcePool::Take(eng::GameObject* newParent) {
    const int64_t frame = engine.time.frameCount;
    // One sweep per frame keeps a second request from reclaiming a source handed out earlier in
    // the frame but not yet started.
    if (frame != lastCheckFrame) {
        lastCheckFrame = frame;
        CheckInUse();
    }
    eng::AudioSource* s = TakeFree();
    if (!s) s = Create(newParent);
    MarkInUse(s);
    return s;
}

eng::AudioSource* AudioSourcePool::GetSource() { return Take(parent.Get()); }

void AudioSourcePool::CheckInUse() {
    for (auto it = inuse.begin(); it != inuse.end();) {
        eng::AudioSource* s = it->Get();
        if (s && s->IsPlaying()) {
            ++it;
            continue;
        }
        if (s) audioSources.Push(*it);
        it->Reset();
        // The iterator advances before the splice; otherwise it would follow the node into the
        // spare list.
        auto node = it++;
        nodePool.splice(nodePool.end(), inuse, node);
    }
}

void AudioSourcePool::PreHeat(int sources) {
    // Only the first call can sweep, so the idle sources taken here are not handed out twice.
    for (int i = 0; i < sources; ++i) GetSource();
    CheckInUse();
}

eng::AudioSource* AudioSourcePool::PlayAtPoint(const std::string& clip, eng::Vec3 point) {
    eng::AudioSource* s = Take(nullptr);
    s->transform().SetPosition(point);
    s->clip = clip;
    s->Play();
    return s;
}
