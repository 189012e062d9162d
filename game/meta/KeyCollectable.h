// A key floating in a level. It shows only when the keys manager says a key is due in this
// level; flying the ragdoll through it collects it once: the count goes up in the saved
// settings, the glow gives way to the collect effect and the key animates away.
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

class KeyCollectable : public eng::Component {
    ENG_COMPONENT(KeyCollectable, eng::Component)
public:
    static constexpr const char* KeyIdle = "KeyIdle";

    eng::Handle<eng::Collider> Collider;
    eng::Handle<eng::GameObject> ParticleGetKey, ParticleGlow;
    eng::Handle<eng::Animator> Anim;
    std::string CollectSound;
    bool _collected = false;
    eng::Tween _xTween, _yTween, _zTween;

    // An optional sway of `size` units along the key's right axis, bobbing as it goes.
    void Init(float size);
    void DoCollect();

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<KeyCollectable>& t) {
        t.Field("Collider", &KeyCollectable::Collider)
            .Field("ParticleGetKey", &KeyCollectable::ParticleGetKey)
            .Field("ParticleGlow", &KeyCollectable::ParticleGlow)
            .Field("Anim", &KeyCollectable::Anim)
            .Field("CollectSound", &KeyCollectable::CollectSound)
            .Method("DoCollect", &KeyCollectable::DoCollect);
    }
};
