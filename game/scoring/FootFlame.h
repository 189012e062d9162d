// The flames on one foot: the children of particleEffectsParent, weakest first, stack up with
// the combo. Level n shows effects 0 to n; ForcedIndex (1 or more) pins the level whatever the
// combo, so a tester can look at one stack.
#pragma once
#include <vector>

#include "engine/core/Engine.h"

class FootFlame : public eng::Component {
    ENG_COMPONENT(FootFlame, eng::Component)
public:
    eng::Handle<eng::GameObject> particleEffectsParent;
    std::vector<eng::Handle<eng::GameObject>> particleEffectsList;
    int ForcedIndex = -1;

    void SetCurrentParticleEffect(int index);
    void ToggleAllParticleEffects(bool on);
    void ToggleParticleEffect(eng::GameObject* effect, bool on);
    // The level shown now (-1 when none is on).
    int CurrentLevel() const { return currentLevel; }

    void Awake() override;

    static void Reflect(eng::TypeBuilder<FootFlame>& t) {
        t.Field("particleEffectsParent", &FootFlame::particleEffectsParent).Field("ForcedIndex", &FootFlame::ForcedIndex);
    }

private:
    int currentLevel = -1;
};
