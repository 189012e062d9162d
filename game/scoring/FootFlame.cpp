/*
 * Rebuilds a foot's stack of effects at each level change: all are switched off, then those from
 * the first up to the chosen level are switched on. The list is filled from the parent's children
 * in Awake, which ends by setting level 0.
 */
#include "game/scoring/FootFlame.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"

void FootFlame::Awake() {
    particleEffectsList.clear();
    if (eng::GameObject* parent = particleEffectsParent.Get())
        for (eng::GameObject* child : parent->transform.Children()) particleEffectsList.emplace_back(child);
    SetCurrentParticleEffect(0);
}

void FootFlame::SetCurrentParticleEffect(int index) {
    ToggleAllParticleEffects(false);
    int level = ForcedIndex >= 1 ? ForcedIndex : index;
    // Held at the last effect: with 4 children, level 9 lights 0 to 3. With no children it becomes
    // -1 and nothing is lit.
    level = std::min(level, static_cast<int>(particleEffectsList.size()) - 1);
    currentLevel = -1;
    if (level < 0) return;
    for (int i = 0; i <= level; ++i) ToggleParticleEffect(particleEffectsList[static_cast<size_t>(i)].Get(), true);
    currentLevel = level;
}

void FootFlame::ToggleAllParticleEffects(bool on) {
    for (auto& e : particleEffectsList) ToggleParticleEffect(e.Get(), on);
}

void FootFlame::ToggleParticleEffect(eng::GameObject* effect, bool on) {
    if (!effect) return;
    effect->SetActive(on);
    if (auto* ps = effect->GetComponent<eng::ParticleSystem>()) {
        if (on && !ps->IsPlaying()) ps->Play();
        else if (!on) ps->Stop();
    }
}
