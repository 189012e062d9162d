// A race car: a moving platform that hums as it sets off, and vanishes in a puff when the
// player's finish clears the course of cars.
#pragma once
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "game/world/MovingPlatform.h"

class Car : public MovingPlatform {
    ENG_COMPONENT(Car, MovingPlatform)
public:
    eng::Handle<eng::ParticleSystem> disappearFX;  // a template, copied at the car
    std::string carSound;

    void Setup() override;
    void Disappear();

    static void Reflect(eng::TypeBuilder<Car>& t) {
        t.Field("disappearFX", &Car::disappearFX).Field("carSound", &Car::carSound).Method("Disappear", &Car::Disappear);
    }
};
