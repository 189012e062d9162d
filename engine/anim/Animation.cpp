/*
 * Plays one clip at a time through a ClipPlayer per clip, rebuilt by EnsureBound when the clip
 * list has changed. Play binds and starts, and LateUpdate advances the running player, whose
 * events come back through OnClipEvent. The `starts` counter shows whether a handler began a clip
 * during that advance.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Engine.h"

namespace eng {

// Slot 0 is the default clip and clips[i] sits in slot i + 1. Since just the Play calls come here,
// an edited list takes effect at the next Play.
void Animation::EnsureBound() {
    bool same = boundClips.size() == clips.size() + 1 && boundClips[0] == clip.Get();
    for (size_t i = 0; same && i < clips.size(); ++i) same = boundClips[i + 1] == clips[i].Get();
    if (same) return;
    // Must be read before the players are replaced, as it looks the clip up through them.
    const AnimClip* playingClip = CurrentClip();
    boundClips.clear();
    boundClips.push_back(clip.Get());
    for (const auto& c : clips) boundClips.push_back(c.Get());
    players.assign(boundClips.size(), ClipPlayer{});
    for (size_t i = 0; i < boundClips.size(); ++i) players[i].Bind(*gameObject, boundClips[i]);
    current = -1;
    for (size_t i = 0; playingClip && i < boundClips.size(); ++i)
        if (boundClips[i] == playingClip) current = static_cast<int>(i);
    if (current < 0) playing = false;
}

bool Animation::Start(int index) {
    current = index;
    playing = true;
    ++starts;
    players[static_cast<size_t>(index)].Start(0);
    return true;
}

bool Animation::Play() {
    EnsureBound();
    return boundClips[0] && Start(0);
}

bool Animation::Play(std::string_view name) {
    EnsureBound();
    // Empty slots are skipped, and the default clip wins over a later one of the same name.
    for (size_t i = 0; i < boundClips.size(); ++i)
        if (boundClips[i] && boundClips[i]->name == name) return Start(static_cast<int>(i));
    Log::Warning("animation on '" + gameObject->Path() + "': no clip '" + std::string(name) + "'");
    return false;
}

void Animation::Stop() { playing = false; }

bool Animation::IsPlaying(std::string_view name) const {
    const AnimClip* c = CurrentClip();
    return playing && c && c->name == name;
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

bool Animation::OnClipEvent(const AnimEvent& event) {
    const uint32_t before = starts;
    SendClipEvent(*gameObject, event);
    // False tells the player not to carry on: the handler started a clip, stopped playback or
    // asked for destruction.
    return starts == before && playing && !IsDestroyRequested();
}

void Animation::LateUpdate() {
    if (!playing || current < 0) return;
    const Time& time = gameObject->GetWorld().GetEngine().time;
    const double dt = updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    ClipPlayer& p = players[static_cast<size_t>(current)];
    const bool loop = p.Clip()->loop;
    const uint32_t before = starts;
    p.Advance(dt, loop, this);
    // A clip started by an event must not be stopped because the earlier one reached its end.
    if (starts == before && p.AtEnd(loop)) playing = false;
}

}  // namespace eng
