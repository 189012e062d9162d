// Four tiny components that move or turn their object every frame by the scaled frame time:
// FollowObject keeps to a target's position plus an offset (after every frame's updates),
// AutoRotate turns by Euler speeds in its own space, Rotator turns about its own right and then
// its own up axis, LoadingRotator spins a UI element about z (negative turns clockwise).
#pragma once
#include "engine/core/Engine.h"

class FollowObject : public eng::Component {
    ENG_COMPONENT(FollowObject, eng::Component)
public:
    eng::Handle<eng::GameObject> target;
    float xOffset = 0, yOffset = 0, zOffset = 0;

    void LateUpdate() override {
        if (eng::GameObject* t = target.Get()) transform().SetPosition(t->transform.GetPosition() + eng::Vec3(xOffset, yOffset, zOffset));
    }
    static void Reflect(eng::TypeBuilder<FollowObject>& t) {
        t.Field("target", &FollowObject::target)
            .Field("xOffset", &FollowObject::xOffset)
            .Field("yOffset", &FollowObject::yOffset)
            .Field("zOffset", &FollowObject::zOffset);
    }
};

class AutoRotate : public eng::Component {
    ENG_COMPONENT(AutoRotate, eng::Component)
public:
    eng::Vec3 speed{0, 48, 0};  // degrees per second about the local x, y, z axes

    void Update() override {
        transform().Rotate(speed * static_cast<float>(eng::Engine::Current()->time.deltaTime), eng::Space::Self);
    }
    static void Reflect(eng::TypeBuilder<AutoRotate>& t) { t.Field("speed", &AutoRotate::speed); }
};

class Rotator : public eng::Component {
    ENG_COMPONENT(Rotator, eng::Component)
public:
    float rightSpeed = 10;  // degrees per second about the own x axis
    float upSpeed = 10;     // degrees per second about the own y axis

    void Update() override {
        float dt = static_cast<float>(eng::Engine::Current()->time.deltaTime);
        transform().Rotate(eng::kRight, rightSpeed * dt, eng::Space::Self);
        transform().Rotate(eng::kUp, upSpeed * dt, eng::Space::Self);
    }
    static void Reflect(eng::TypeBuilder<Rotator>& t) {
        t.Field("rightSpeed", &Rotator::rightSpeed).Field("upSpeed", &Rotator::upSpeed);
    }
};

class LoadingRotator : public eng::Component {
    ENG_COMPONENT(LoadingRotator, eng::Component)
public:
    eng::Handle<eng::GameObject> img;
    float rotateSpeed = -200;  // degrees per second about z

    void Update() override {
        if (eng::GameObject* i = img.Get())
            i->transform.Rotate(eng::Vec3(0, 0, 1), rotateSpeed * static_cast<float>(eng::Engine::Current()->time.deltaTime), eng::Space::Self);
    }
    static void Reflect(eng::TypeBuilder<LoadingRotator>& t) {
        t.Field("img", &LoadingRotator::img).Field("rotateSpeed", &LoadingRotator::rotateSpeed);
    }
};
