/*
 * Adds a sound to the platform's setup and a particle effect to its removal. Disappear leaves the
 * effect behind as a separate object, takes the player off the platform and destroys the car last.
 */
#include "game/race/Car.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"

void Car::Setup() {
    MovingPlatform::Setup();
    if (carSound.empty()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(carSound, AudioManager::SoundType::sound, 0.25f, false, 1, gameObject);
}

void Car::Disappear() {
    eng::World& world = gameObject->GetWorld();
    if (eng::ParticleSystem* fx = disappearFX.Get()) {
        // The effect is a copy with its own lifetime, since the car is destroyed at the end of
        // this call. It is removed after 10 s, through a handle in case it has gone sooner.
        if (eng::GameObject* copy = eng::CloneObject(world.GetEngine(), fx->gameObject)) {
            const eng::ParticleSystem* look = teleportFX.Get();
            copy->transform.SetPositionAndRotation(transform().GetPosition(),
                                                   look ? look->transform().GetRotation() : copy->transform.GetRotation());
            copy->SetActive(true);
            if (auto* p = copy->GetComponent<eng::ParticleSystem>()) p->Play();
            eng::Tweens::DelayedCall(10, [h = eng::Handle<eng::GameObject>(copy)] {
                if (eng::GameObject* go = h.Get()) go->GetWorld().Destroy(go);
            }, true);
        }
    }
    TogglePlayerIsOnPlatform(false);
    gameObject->GetWorld().GetEngine().trace.Emit("car_gone", {{"name", gameObject->name}});
    world.Destroy(gameObject);
}
