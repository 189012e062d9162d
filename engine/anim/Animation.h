// The simple clip player: plays one of its clips by name, with no states or parameters. With
// playAutomatically its default clip starts whenever the component is enabled. Play restarts
// the clip from its start; a clip that does not loop stops on its last pose. Like the Animator
// it advances in LateUpdate, by scaled time unless updateMode is UnscaledTime.
#pragma once
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"

namespace eng {

class Animation : public Component, private ClipEventSink {
    ENG_COMPONENT(Animation, Component)
public:
    AssetRef<AnimClip> clip;               // the default clip
    std::vector<AssetRef<AnimClip>> clips;  // the others, found by their names
    bool playAutomatically = true;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    bool Play();                       // the default clip; false when there is none
    bool Play(std::string_view name);  // false when no clip has that name
    void Stop();                       // keeps the current pose
    bool IsPlaying() const { return playing; }
    bool IsPlaying(std::string_view name) const;
    const AnimClip* CurrentClip() const { return current >= 0 ? players[static_cast<size_t>(current)].Clip() : nullptr; }
    float GetTime() const { return current >= 0 ? static_cast<float>(players[static_cast<size_t>(current)].Time()) : 0.0f; }

    void OnEnable() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<Animation>& t) {
        t.Field("clip", &Animation::clip)
            .Field("clips", &Animation::clips)
            .Field("playAutomatically", &Animation::playAutomatically)
            .Field("updateMode", &Animation::updateMode);
    }

private:
    void EnsureBound();
    bool Start(int index);
    bool OnClipEvent(const AnimEvent& event) override;

    std::vector<const AnimClip*> boundClips;  // default clip first, then `clips`
    std::vector<ClipPlayer> players;
    int current = -1;
    bool playing = false;
    uint32_t starts = 0;
};

}  // namespace eng
