/*
 * Start lays out the grid and keeps a handle to each copy; FixedUpdate advances one shared angle
 * and gives the same rotation to the copies that still exist.
 */
#include "game/quality/PropsManager.h"

#include "engine/core/SceneIO.h"
#include "engine/core/World.h"

void PropsManager::Start() {
    if (prefab.empty()) return;
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    for (int i = 0; i < _row; ++i)
        for (int j = 0; j < _line; ++j) {
            eng::GameObject* copy = eng::InstantiatePrefab(engine, prefab);
            if (!copy) return;  // logged by the loader; one message is enough
            // Only x is shifted by half the width: with 10 rows and a step of 10 it runs from -50
            // to 40.
            copy->transform.SetPosition({-step * static_cast<float>(_row) / 2 + static_cast<float>(i) * step, -5, static_cast<float>(j) * step});
            copy->transform.SetRotation(rotation);
            spheres.emplace_back(copy);
        }
}

void PropsManager::FixedUpdate() {
    const double dt = gameObject->GetWorld().GetEngine().time.DeltaTime();
    angle += static_cast<float>(dt) * rotateSpeed;
    rotation = eng::EulerToQuat({0, angle, 0});
    for (eng::Handle<eng::GameObject>& h : spheres)
        if (eng::GameObject* s = h.Get()) s->transform.SetRotation(rotation);
}
